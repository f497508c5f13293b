import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The white card of the beneficiary dialogs: rounded, with a soft shadow, its
// content in one scrolling column when the window is too low for it.
Item {
    id: root

    // Given by the router; these dialogs are closed through their view model.
    property int dialogHandle: 0
    property real cardWidth: 544
    property real radius: 24
    property real horizontalPadding: 16
    property bool shadow: true
    property color borderColor: "transparent"
    default property alias content: column.data
    readonly property real contentWidth: column.width

    width: Math.min(cardWidth, Design.windowWidth - 32)
    height: Math.min(column.implicitHeight, Design.windowHeight - 32)
    Accessible.role: Accessible.Dialog
    LayoutMirroring.enabled: ControlRules.rightToLeft
    LayoutMirroring.childrenInherit: true

    BoxShadow {
        anchors.centerIn: box
        visible: root.shadow
        width: implicitWidth
        height: implicitHeight
        boxWidth: box.width
        boxHeight: box.height
        cornerRadius: box.radius
        blurRadius: 16
        offsetY: 8
        color: Qt.rgba(0, 0, 0, 0.1)
    }

    Rectangle {
        id: box
        anchors.fill: parent
        radius: root.radius
        color: "white"
        border.width: root.borderColor.a > 0 ? 1 : 0
        border.color: root.borderColor
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: scroll.interactive ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        Column {
            id: column
            x: root.horizontalPadding
            width: root.width - 2 * root.horizontalPadding
            spacing: 0
        }
    }
}
