import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The "Send" tab: the sending-type bar, the currency card, the recipient and the
// amount, the fee and total rows, "Continue" and "Cancel".
FocusScope {
    id: root

    property SendViewModel viewModel
    // The form's own height, without the room that stands the fees at its bottom.
    readonly property real formHeight: currencyCard.height + recipient.height + amountBlock.height + rows.height
                                       + 3 * content.spacing
    // Where the stacked buttons would leave the form less room than it needs (a
    // short window, or a script with taller lines), they stand side by side and
    // the fields keep their heights.
    readonly property bool buttonsSideBySide: height - sendingType.height - 16 - 16 - 2 * 50 - 12 < formHeight

    objectName: "sendPage"
    Component.onCompleted: {
        root.viewModel.amountFieldShown()
        recipient.field.forceActiveFocus()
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
                        control: typeTab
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
        // The room above the fee; where the fields need more, the view ends above the
        // note rather than show a sliver of its field, and the rest scrolls in.
        readonly property real room: Math.max(0, rows.y - 16 - y)
        readonly property real noteShown: room - amountBlock.y - amountBlock.noteFieldTop
        height: content.height <= room || noteShown >= amountBlock.noteFieldHeight / 2
                ? room : Math.min(room, amountBlock.y + amountBlock.noteTop)
        width: parent.width
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Drawn whenever the fields go past the room, so that the user sees there is more.
        ScrollBar.vertical: ScrollBar {
            policy: scroll.contentHeight > scroll.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        Column {
            id: content
            width: scroll.width
            spacing: 16

            SendCurrencyCard {
                id: currencyCard
                width: parent.width
                viewModel: root.viewModel
            }

            SendRecipientBlock {
                id: recipient
                width: parent.width
                viewModel: root.viewModel
            }

            SendAmountBlock {
                id: amountBlock
                width: parent.width
                viewModel: root.viewModel
            }
        }
    }

    // The fee and the total stand at the bottom of the room the form has, above the
    // buttons: where the fields need more room than the window gives (a short
    // window, a script with taller lines) the fields scroll and the figures stay in view.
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

    Grid {
        id: buttons
        anchors.bottom: parent.bottom
        width: parent.width
        columns: root.buttonsSideBySide ? 2 : 1
        spacing: 12

        PrimaryButton {
            objectName: "sendContinueButton"
            width: root.buttonsSideBySide ? (parent.width - parent.spacing) / 2 : parent.width
            buttonWidth: width
            buttonHeight: 50
            text: qsTr("Continue")
            onClicked: root.viewModel.continueToSummary()
        }

        SecondaryButton {
            objectName: "sendCancelButton"
            width: root.buttonsSideBySide ? (parent.width - parent.spacing) / 2 : parent.width
            buttonWidth: width
            buttonHeight: 50
            text: qsTr("Cancel")
            onClicked: root.viewModel.cancel()
        }
    }

    Keys.onReturnPressed: root.viewModel.continueToSummary()
    Keys.onEnterPressed: root.viewModel.continueToSummary()
}
