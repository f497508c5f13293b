import QtQuick
import Korvalent

// The white card of the settings' own dialogs, with its shadow; the content
// (the card's children) sits in a column 24 logical pixels inside it.
Item {
    id: root

    property real cardWidth: 544
    property real contentSpacing: 16
    default property alias content: layout.data

    implicitWidth: cardWidth
    implicitHeight: layout.implicitHeight + 48
    Accessible.role: Accessible.Dialog

    BoxShadow {
        anchors.centerIn: card
        width: implicitWidth
        height: implicitHeight
        boxWidth: card.width
        boxHeight: card.height
        cornerRadius: card.radius
        blurRadius: 24
        offsetY: 8
        color: Qt.rgba(0, 0, 0, 0x19 / 255)
    }

    Rectangle {
        id: card
        anchors.fill: parent
        radius: 16
        color: "white"
    }

    Column {
        id: layout
        x: 24
        y: 24
        width: root.width - 48
        spacing: root.contentSpacing
        LayoutMirroring.enabled: ControlRules.rightToLeft
        LayoutMirroring.childrenInherit: true
    }
}
