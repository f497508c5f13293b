import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The white card of the settings' own dialogs, with its shadow; the content
// (the card's children) sits in a column 24 logical pixels inside it. A card
// taller than the window (a long warning in a tall script at the smallest size)
// keeps 16 logical pixels from the window's edges and scrolls, with a scroll bar.
Item {
    id: root

    property real cardWidth: 544
    property real contentSpacing: 16
    default property alias content: layout.data

    implicitWidth: cardWidth
    implicitHeight: Math.min(layout.implicitHeight + 48, Design.windowHeight - 32)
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

    Flickable {
        id: scroller
        objectName: "settingsCardScroller"
        anchors.fill: card
        contentWidth: width
        contentHeight: layout.implicitHeight + 48
        interactive: contentHeight > height + 0.5
        boundsBehavior: Flickable.StopAtBounds
        clip: interactive

        ScrollBar.vertical: ScrollBar {
            visible: scroller.interactive
            policy: ScrollBar.AlwaysOn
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
}
