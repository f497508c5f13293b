import QtQuick
import QtQuick.Templates as T
import Korvalent

// The settings page's legal card: a tap anywhere on it opens the legal dialog.
T.AbstractButton {
    id: root

    objectName: "legalCard"
    implicitHeight: content.implicitHeight + 32
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Legal")

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        radius: 12
        color: "white"
        border.width: 1
        border.color: MyColors.neutralGrey300

        FocusRing {
            target: parent
            cornerRadius: parent.radius
            control: root
        }
    }

    contentItem: Item {
        Column {
            id: content
            x: 16
            y: 16
            width: root.width - 32
            spacing: 8

            DefaultText {
                width: parent.width
                text: qsTr("Legal")
                style: AppStyles.paragraph02SemiBold
            }

            DefaultText {
                width: parent.width
                text: qsTr("Review the terms of service, privacy policy, and other legal information related to your app usage.")
                style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey600)
            }
        }
    }
}
