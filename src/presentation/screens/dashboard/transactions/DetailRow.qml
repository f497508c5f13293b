import QtQuick
import QtQuick.Layouts
import Korvalent

// One line of the transaction details: the label at the start, the value at the end.
RowLayout {
    id: root

    property string label
    // Not "value": the accessibility bridge takes an item with a value property for
    // a control with a value (a slider's), which a line of text is not.
    property string valueText
    // The value's box; 0: as wide as the value.
    property real valueWidth: 0
    property int valueAlignment: Text.AlignRight
    property bool valueLeftInEveryLocale: false
    // An address or an id: drawn character for character as held.
    property bool verbatim: false
    // 0: every line the value needs; otherwise that many, the last cut with an ellipsis.
    property int valueLines: 0

    spacing: 16
    LayoutMirroring.enabled: ControlRules.rightToLeft
    LayoutMirroring.childrenInherit: true

    DefaultText {
        id: label
        text: root.label
        style: AppStyles.paragraph03
        wrapMode: Text.NoWrap
        Layout.alignment: Qt.AlignTop
        // Label and value share the first line's baseline, whatever fonts they take.
        Layout.topMargin: Math.max(0, valueLabel.baselineOffset - label.baselineOffset)
        Layout.minimumWidth: implicitWidth
    }

    Item { Layout.fillWidth: true }

    DefaultText {
        id: valueLabel
        objectName: "detailValue"
        text: root.valueText
        style: AppStyles.paragraph03SemiBold
        capitalizeFirst: false
        verbatim: root.verbatim
        wrapMode: Text.WrapAnywhere
        maximumLineCount: root.valueLines
        elide: root.valueLines > 0 ? Text.ElideRight : Text.ElideNone
        // Addresses and ids stay left to right whatever the language.
        textDirection: root.valueLeftInEveryLocale ? Qt.LeftToRight : Qt.LayoutDirectionAuto
        horizontalAlignment: root.valueAlignment
        // The value gives way to the label: when the row is short of room (larger
        // script sizes), it wraps instead of running past the card's edge.
        // A value broken anywhere (an address, an id) shares its characters evenly
        // among its lines, none left alone on the last, in a box as wide as its
        // widest line: it ends at the value column's edge.
        // Within the room the label leaves (larger script sizes leave less).
        readonly property real room: root.width > label.implicitWidth + 2 * root.spacing
                                     ? root.width - label.implicitWidth - 2 * root.spacing : 350
        readonly property real cap: TextHelper.evenWrapWidth(shownText, shownFont,
                                                             Math.min(root.valueWidth > 0 ? root.valueWidth : 350, room))
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: Math.max(0, label.baselineOffset - valueLabel.baselineOffset)
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: cap
        Layout.maximumWidth: cap
    }
}
