import QtQuick
import QtQuick.Templates as T
import Korvalent

// A flat text button of a small confirmation dialog.
T.AbstractButton {
    id: root

    objectName: "dialogTextButton"
    implicitWidth: Math.max(64, label.implicitWidth + 24)
    implicitHeight: 40
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: root.text

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        radius: 8
        color: MyColors.alternativeViolet600
        opacity: root.down ? 0.14 : root.hovered || root.visualFocus ? 0.08 : 0
    }

    contentItem: Item {
        DefaultText {
            id: label
            anchors.centerIn: parent
            text: root.text
            style: AppStyles.paragraph03SemiBold.copyWith(MyColors.alternativeViolet600)
            capitalizeFirst: false
        }
    }
}
