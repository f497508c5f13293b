import QtQuick
import Korvalent

// The keyboard-focus outline drawn just outside a rounded control.
Rectangle {
    id: ring

    property Item target
    property real cornerRadius: 0
    property bool shown: false
    property real gap: 3

    x: -gap
    y: -gap
    width: (target ? target.width : 0) + 2 * gap
    height: (target ? target.height : 0) + 2 * gap
    radius: cornerRadius + gap
    color: "transparent"
    border.width: 2
    border.color: MyColors.primaryPurple500
    visible: shown
}
