import QtQuick
import Korvalent

// One tappable row of a beneficiary list: hover highlight, keyboard focus
// (Enter and Space activate it) and rounded lower corners on the last row.
FocusScope {
    id: root

    property bool highlighted: false
    property bool last: false
    property alias contentItem: holder.data
    property real contentHeight: 50

    signal entered()
    signal exited()
    signal activated()

    implicitHeight: contentHeight + 48
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.onPressAction: root.activated()

    Keys.onReturnPressed: root.activated()
    Keys.onEnterPressed: root.activated()
    Keys.onSpacePressed: root.activated()

    Rectangle {
        id: background
        anchors.fill: parent
        radius: root.last ? 16 : 0
        color: root.highlighted ? MyColors.alternativeViolet50 : "white"

        // Squares the upper corners of the rounded last row.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: parent.radius
            visible: root.last
            color: parent.color
        }
    }

    FocusRing {
        target: root
        cornerRadius: background.radius
        control: root
    }

    Item {
        id: holder
        x: 16
        y: 24
        width: root.width - 32
        height: root.contentHeight
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
        onHoveredChanged: hovered ? root.entered() : root.exited()
    }

    TapHandler {
        onTapped: root.activated()
    }
}
