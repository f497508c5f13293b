import QtQuick
import Korvalent

// "Overview": the total worth and the two buttons that start the money flows.
Column {
    id: root

    property HomeViewModel viewModel

    spacing: 12 * Design.sy
    topPadding: 24 * Design.sy

    // A column places its items at its left; the lines take its width so that they
    // start at the reading side in Arabic and Urdu too.
    DefaultText {
        width: parent.width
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
                width: parent.width
                text: qsTr("My Balance")
                style: AppStyles.paragraph02.copyWith(MyColors.neutralGrey700)
            }

            DefaultText {
                objectName: "homeTotal"
                width: parent.width
                text: root.viewModel ? root.viewModel.totalText : ""
                style: AppStyles.heading03Bold
                capitalizeFirst: false
                textDirection: Qt.LeftToRight
                horizontalAlignment: WalletLayout.rightToLeft ? Text.AlignRight : Text.AlignLeft
            }

            Row {
                anchors.left: parent.left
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
