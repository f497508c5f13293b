import QtQuick
import QtQuick.Templates as T
import Korvalent

// A flat text button of a small confirmation dialog.
T.AbstractButton {
    id: root

    // An optional 16 × 16 picture before the text.
    property url iconSource

    objectName: "dialogTextButton"
    implicitWidth: Math.max(64, label.implicitWidth + (icon.visible ? icon.width + 4 : 0) + 24)
    implicitHeight: 40
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: root.text

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: MyColors.alternativeViolet600
            opacity: root.down ? 0.14 : root.hovered ? 0.08 : 0
        }

        FocusRing {
            target: parent
            cornerRadius: 8
            control: root
        }
    }

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 4

            Image {
                id: icon
                objectName: "dialogTextButtonIcon"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.iconSource.toString() !== ""
                width: 16
                height: 16
                sourceSize.width: 32
                sourceSize.height: 32
                source: root.iconSource
            }

            DefaultText {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                style: AppStyles.paragraph03SemiBold.copyWith(MyColors.alternativeViolet600)
                capitalizeFirst: false
            }
        }
    }
}
