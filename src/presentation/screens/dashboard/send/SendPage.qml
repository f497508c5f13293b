import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The "Send" tab: the sending-type bar, the currency card, the recipient and the
// amount, the fee and total rows, "Continue" and "Cancel".
FocusScope {
    id: root

    property SendViewModel viewModel
    // The height that shows every part whole; a dialog that has less room scrolls.
    readonly property real naturalHeight: sendingType.height + 16 + content.height + 12 + rows.height + 16
                                          + buttons.height

    objectName: "sendPage"
    Component.onCompleted: {
        root.viewModel.amountFieldShown()
        recipient.focusField()
    }

    Rectangle {
        id: sendingType
        objectName: "sendingTypeBar"
        width: parent.width
        height: 55
        radius: 12
        border.width: 1
        border.color: MyColors.neutralGrey200

        Row {
            anchors.fill: parent
            anchors.margins: 4

            Repeater {
                model: [qsTr("External"), qsTr("Internal")]

                delegate: Rectangle {
                    id: typeTab
                    required property int index
                    required property string modelData
                    readonly property bool selected: root.viewModel.sendingTypeIndex === typeTab.index

                    objectName: typeTab.index === 0 ? "externalTab" : "internalTab"
                    width: (sendingType.width - 8) / 2
                    height: sendingType.height - 8
                    radius: 10
                    color: typeTab.selected ? MyColors.alternativeViolet600 : "transparent"
                    activeFocusOnTab: true
                    Accessible.role: Accessible.PageTab
                    Accessible.name: typeTab.modelData
                    Accessible.selected: typeTab.selected
                    Accessible.onPressAction: root.viewModel.selectSendingType(typeTab.index)
                    Keys.onSpacePressed: root.viewModel.selectSendingType(typeTab.index)

                    DefaultText {
                        anchors.centerIn: parent
                        text: typeTab.modelData
                        style: AppStyles.paragraph02SemiBold.copyWith(typeTab.selected ? MyColors.white
                                                                                        : MyColors.neutralGrey700)
                    }

                    FocusRing {
                        target: typeTab
                        cornerRadius: typeTab.radius
                        shown: typeTab.activeFocus
                    }

                    TapHandler {
                        onTapped: root.viewModel.selectSendingType(typeTab.index)
                    }
                }
            }
        }
    }

    Flickable {
        id: scroll
        objectName: "sendScroll"
        anchors.top: sendingType.bottom
        anchors.topMargin: 16
        anchors.bottom: rows.top
        anchors.bottomMargin: 12
        width: parent.width
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: scroll.width
            spacing: 16

            SendCurrencyCard {
                width: parent.width
                viewModel: root.viewModel
            }

            SendRecipientBlock {
                id: recipient
                width: parent.width
                viewModel: root.viewModel
            }

            SendAmountBlock {
                width: parent.width
                viewModel: root.viewModel
            }
        }
    }

    Column {
        id: rows
        anchors.bottom: buttons.top
        anchors.bottomMargin: 16
        width: parent.width
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(feeValue.y + feeValue.height, feeLabel.y + feeLabel.height)

            DefaultText {
                id: feeLabel
                objectName: "sendFeeLabel"
                anchors.left: parent.left
                anchors.baseline: feeValue.baseline
                text: qsTr("Network Fee")
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
            }

            DefaultText {
                id: feeValue
                y: Math.max(0, feeLabel.baselineOffset - baselineOffset)
                objectName: "sendFeeRow"
                anchors.right: parent.right
                text: root.viewModel.networkFeeText
                style: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey900)
                capitalizeFirst: false
            }
        }

        Item {
            width: parent.width
            height: Math.max(totalValue.y + totalValue.height, totalLabel.y + totalLabel.height)

            DefaultText {
                id: totalLabel
                anchors.left: parent.left
                anchors.baseline: totalValue.baseline
                text: root.viewModel.totalLabel
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
                capitalizeFirst: false
            }

            DefaultText {
                id: totalValue
                y: Math.max(0, totalLabel.baselineOffset - baselineOffset)
                objectName: "sendTotalRow"
                anchors.right: parent.right
                text: root.viewModel.totalText
                style: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey900)
                capitalizeFirst: false
            }
        }
    }

    Column {
        id: buttons
        anchors.bottom: parent.bottom
        width: parent.width
        spacing: 12

        PrimaryButton {
            objectName: "sendContinueButton"
            width: parent.width
            buttonWidth: parent.width
            buttonHeight: 50
            text: qsTr("Continue")
            onClicked: root.viewModel.continueToSummary()
        }

        SecondaryButton {
            objectName: "sendCancelButton"
            width: parent.width
            buttonWidth: parent.width
            buttonHeight: 50
            text: qsTr("Cancel")
            onClicked: root.viewModel.cancel()
        }
    }

    Keys.onReturnPressed: root.viewModel.continueToSummary()
    Keys.onEnterPressed: root.viewModel.continueToSummary()
}
