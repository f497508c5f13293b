import QtQuick
import Korvalent

// The keyboard-focus ring, the same on every control: a violet stroke around the
// box it surrounds, with a gap between them so that it never touches the
// control's text or icon. FocusRingRules says when it shows.
Rectangle {
    id: ring

    // The control whose keyboard focus it shows.
    property Item control
    // The box it surrounds: the control itself, or the part of it that shows its
    // shape (a row's line, a button's background); its parent or a sibling of the ring.
    property Item target: control
    property real cornerRadius: 0
    property real gap: FocusRingRules.gap
    // A control that keeps no focus reason (a plain item taking Tab) counts as focused by a key.
    property bool shown: control !== null
                         && FocusRingRules.shown(control.activeFocus,
                                                 control.focusReason === undefined ? Qt.OtherFocusReason
                                                                                   : control.focusReason)

    readonly property real reach: gap + border.width

    objectName: "focusRing"
    x: (target && target !== parent ? target.x : 0) - reach
    y: (target && target !== parent ? target.y : 0) - reach
    width: (target ? target.width : 0) + 2 * reach
    height: (target ? target.height : 0) + 2 * reach
    radius: cornerRadius > 0 ? cornerRadius + reach : 0
    color: "transparent"
    border.width: FocusRingRules.strokeWidth
    border.color: MyColors.primaryPurple500
    visible: shown
}
