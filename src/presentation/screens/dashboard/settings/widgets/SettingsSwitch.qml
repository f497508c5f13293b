import QtQuick
import QtQuick.Templates as T
import Korvalent

// An on/off switch that only shows `on`: a click or Space asks for the other
// position through `flipRequested`, and the switch moves when `on` changes.
// A check box underneath: a screen reader finds a control that toggles, checked
// as drawn (Qt Quick gives a plain button the role of a push button once a
// reader connects, whatever the role set here).
T.CheckBox {
    id: root

    property bool on: false

    signal flipRequested(bool value)

    implicitWidth: 52
    implicitHeight: 30
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    // The button's own state as well: when a screen reader connects, the button
    // reports its `checked` to it, which must be what is drawn.
    checked: root.on
    // A press leaves the state alone; `on` moves the switch once the flip is done.
    nextCheckState: function() { return root.checkState }
    indicator: null
    contentItem: null

    onClicked: root.flipRequested(!root.on)

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        radius: height / 2
        color: root.on ? MyColors.alternativeViolet600 : MyColors.neutralGrey300

        FocusRing {
            target: parent
            cornerRadius: parent.radius
            control: root
        }

        Rectangle {
            objectName: "switchKnob"
            width: parent.height - 6
            height: width
            radius: width / 2
            y: 3
            x: (root.on !== root.mirrored) ? parent.width - width - 3 : 3
            color: "white"

            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
}
