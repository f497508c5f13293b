import QtQuick
import QtQuick.Templates as T
import Korvalent

// A square button showing one icon, with a round hover highlight and the focus ring around it.
T.AbstractButton {
    id: root

    property url iconSource
    property real iconSize: 24

    objectName: "iconButton"
    implicitWidth: iconSize + 16
    implicitHeight: iconSize + 16
    padding: 8
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: MyColors.neutralGrey900
            opacity: root.down ? 0.1 : root.hovered ? 0.05 : 0
        }

        FocusRing {
            target: parent
            cornerRadius: width / 2
            control: root
        }
    }

    contentItem: Image {
        source: root.iconSource
        sourceSize.width: root.iconSize * 2
        sourceSize.height: root.iconSize * 2
        width: root.iconSize
        height: root.iconSize
        fillMode: Image.PreserveAspectFit
    }
}
