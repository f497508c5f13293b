import QtQuick
import Korvalent

// The user's own user name, by which other users can pay them.
Item {
    id: root

    property ReceiveState receiveState

    implicitHeight: card.height + 16

    Rectangle {
        id: card
        objectName: "receiveUsernameCard"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 16
        height: Math.max(85, texts.implicitHeight) + 32
        radius: 12
        border.color: MyColors.neutralGrey300
        border.width: 1

        Row {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 16
            LayoutMirroring.enabled: WalletLayout.rightToLeft
            LayoutMirroring.childrenInherit: true

            Row {
                id: texts
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 1 - copy.width - 32
                spacing: 4 * Design.sx
                Image {
                    width: 40
                    height: 40
                    sourceSize: Qt.size(80, 80)
                    source: "qrc:/assets/images/create-username-placeholder.png"
                }
                Column {
                    width: parent.width - 40 - parent.spacing
                    DefaultText {
                        objectName: "receiveUsername"
                        width: parent.width
                        text: root.receiveState.userNameText
                        style: AppStyles.paragraph02SemiBold.copyWith(MyColors.neutralGrey900)
                        capitalizeFirst: false
                        verbatim: true
                    }
                    DefaultText {
                        width: parent.width
                        text: qsTr("You can receive crypto with your username from other korvalent users")
                        style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey500)
                    }
                }
            }

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 85
                color: MyColors.neutralGrey300
            }

            GreyButton {
                id: copy
                objectName: "receiveCopyUsername"
                anchors.verticalCenter: parent.verticalCenter
                width: WalletLayout.copyButtonWidth
                text: qsTr("Copy")
                onClicked: root.receiveState.copyUserName()
            }
        }
    }
}
