import QtQuick
import Korvalent

// The amount, in dollars or in the coin, with the unit switch, the error line
// and the note. The filter, the checks and the quote request are the view model's.
Column {
    id: root

    property SendViewModel viewModel

    objectName: "sendAmountBlock"
    spacing: 8

    // Where the note's label and its field stand in the block.
    readonly property real noteTop: noteLabel.y
    readonly property real noteFieldTop: note.y
    readonly property real noteFieldHeight: note.height

    Item {
        width: parent.width
        height: amountLabel.height

        DefaultText {
            id: amountLabel
            anchors.left: parent.left
            text: qsTr("Amount")
            style: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey900)
        }

        DialogTextButton {
            objectName: "sendUnitSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: amountLabel.verticalCenter
            iconSource: "qrc:/assets/images/arrow-for-back.png"
            text: root.viewModel.switchUnit
            Accessible.name: root.viewModel.switchUnit
            onClicked: root.viewModel.toggleSwap()
        }
    }

    Rectangle {
        id: amountBox
        objectName: "sendAmountBox"
        width: parent.width
        height: 52
        radius: 12
        border.width: 1
        border.color: amountInput.activeFocus ? MyColors.alternativeViolet600 : MyColors.neutralGrey500

        TapHandler {
            onTapped: {
                amountInput.forceActiveFocus()
                root.viewModel.fieldTapped()
            }
        }

        // The figure and its code read left to right in every language, as the
        // amounts of home and the history do ("0.1 ETH", never "ETH 0.1"); the
        // pair still stands at the box's start.
        Row {
            objectName: "sendAmountLine"
            x: ControlRules.rightToLeft ? parent.width - 12 - width : 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            TextInput {
                id: amountInput
                objectName: "sendAmountField"
                width: Math.max(1, Math.min(contentWidth + 2, amountBox.width - 120))
                text: root.viewModel.amount
                font: AppStyles.paragraph03.font
                color: AppTheme.textColor
                cursorDelegate: Caret {}
                clip: true
                activeFocusOnTab: true
                selectByMouse: true
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                Accessible.role: Accessible.EditableText
                Accessible.name: qsTr("Amount")
                onTextEdited: root.viewModel.setAmount(text)
                onAccepted: root.viewModel.continueToSummary()
            }

            DefaultText {
                objectName: "sendAmountUnit"
                text: root.viewModel.amountUnit
                style: AppStyles.paragraph03.copyWith(root.viewModel.amountIsEmpty || amountInput.text.length === 0
                                                      ? MyColors.neutralGrey400 : MyColors.neutralGrey900)
                capitalizeFirst: false
                wrapMode: Text.NoWrap
            }
        }
    }

    DefaultText {
        objectName: "sendAmountError"
        visible: root.viewModel.errorText.length > 0
        width: parent.width
        text: root.viewModel.errorText
        style: AppStyles.paragraph04.copyWith(MyColors.errorRed500)
        capitalizeFirst: false
    }

    DefaultText {
        id: noteLabel
        text: qsTr("Note")
        style: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey900)
    }

    PrimaryInputField {
        id: note
        objectName: "sendNoteField"
        width: parent.width
        height: 52
        cornerRadius: 12
        hintText: qsTr("Leave a note")
        Component.onCompleted: note.inputItem.maximumLength = 30
    }

    TapOutsideUnfocus {
        target: amountInput
    }

    // The amount the view model keeps goes back into the field whenever it differs
    // from what the field holds (a refused keystroke, a swap of units).
    HeldText {
        target: amountInput
        text: root.viewModel ? root.viewModel.amount : ""
    }
}
