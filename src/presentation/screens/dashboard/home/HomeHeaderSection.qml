import QtQuick
import Korvalent

// "Overview": the total worth and the two buttons that start the money flows.
Column {
    id: root

    property HomeViewModel viewModel

    spacing: 12 * Design.sy
    topPadding: 24 * Design.sy

    DefaultText {
        text: qsTr("Overview")
        style: AppStyles.heading05SemiBold
        Accessible.role: Accessible.Heading
    }

    Rectangle {
        width: parent.width
        height: card.implicitHeight + 2 * card.padding
        radius: 12
        color: MyColors.white
        border.color: MyColors.neutralGrey300
        border.width: 1

        Column {
            id: card
            readonly property real padding: 24 * Design.sy
            anchors.fill: parent
            anchors.margins: padding
            spacing: 8 * Design.sy

            DefaultText {
                text: qsTr("My Balance")
                style: AppStyles.paragraph02.copyWith(MyColors.neutralGrey700)
            }

            DefaultText {
                objectName: "homeTotal"
                text: root.viewModel ? root.viewModel.totalText : ""
                style: AppStyles.heading03Bold
                capitalizeFirst: false
                textDirection: Qt.LeftToRight
            }

            Row {
                spacing: 16 * Design.sx
                topPadding: 8 * Design.sy
                LayoutMirroring.enabled: WalletLayout.rightToLeft
                LayoutMirroring.childrenInherit: true

                PrimaryButton {
                    objectName: "homeSendButton"
                    text: qsTr("Send")
                    buttonWidth: 200
                    buttonHeight: 40
                    onClicked: root.viewModel.openCurrencyChoice("send")
                }

                SecondaryButton {
                    objectName: "homeReceiveButton"
                    text: qsTr("Receive")
                    buttonWidth: 200
                    buttonHeight: 40
                    onClicked: root.viewModel.openCurrencyChoice("receive")
                }
            }
        }
    }
}
