import QtQuick
import Korvalent

// The recipient: an address field (External) or a user name followed by its
// suffix (Internal), each with "Paste"; and the link to the contacts.
Column {
    id: root

    property SendViewModel viewModel
    // The field the sending type shows, which takes the keyboard as the page opens.
    readonly property Item field: root.viewModel.isInternal ? usernameInput : addressField.inputItem

    objectName: "sendRecipientBlock"
    spacing: 8

    Item {
        width: parent.width
        height: recipientLabel.height

        DefaultText {
            id: recipientLabel
            anchors.left: parent.left
            text: qsTr("Recipient")
            style: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey900)
        }

        DialogTextButton {
            objectName: "sendContactsLink"
            anchors.right: parent.right
            anchors.verticalCenter: recipientLabel.verticalCenter
            text: qsTr("Contacts")
            onClicked: root.viewModel.openContacts()
        }
    }

    PrimaryInputField {
        id: addressField
        objectName: "sendAddressField"
        visible: !root.viewModel.isInternal
        width: parent.width
        height: 52
        cornerRadius: 12
        hintText: qsTr("Wallet Address")
        verbatim: true
        validator: AddressValidator {}
        onEdited: text => root.viewModel.setRecipient(text)
        suffixIcon: Component {
            DialogTextButton {
                objectName: "sendAddressPaste"
                text: qsTr("Paste")
                onClicked: root.viewModel.pasteRecipient()
            }
        }
    }

    Rectangle {
        id: usernameBox
        objectName: "sendUsernameBox"
        visible: root.viewModel.isInternal
        width: parent.width
        height: 52
        radius: 12
        border.width: 1
        border.color: usernameInput.activeFocus ? MyColors.alternativeViolet600 : MyColors.neutralGrey500

        TapHandler {
            onTapped: {
                usernameInput.forceActiveFocus()
                root.viewModel.fieldTapped()
            }
        }

        // The user name and its ".korvalent" read left to right in every
        // language ("alice.korvalent", never ".korvalentalice"); the pair still
        // stands at the box's start.
        Row {
            objectName: "sendUsernameLine"
            x: ControlRules.rightToLeft ? parent.width - 12 - width : 12
            anchors.verticalCenter: parent.verticalCenter
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            TextInput {
                id: usernameInput
                objectName: "sendUsernameField"
                width: Math.max(1, Math.min(contentWidth + 2, Design.windowWidth * 0.53, usernameBox.width - pasteLink.width - 48))
                validator: AddressValidator {}
                font: TextHelper.verbatimFontFor(AppStyles.paragraph03.font, usernameInput.text)
                color: AppTheme.textColor
                cursorDelegate: Item {}
                clip: true
                activeFocusOnTab: true
                selectByMouse: true
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                Accessible.role: Accessible.EditableText

                FieldStart {
                    target: usernameInput
                }
                Accessible.name: qsTr("Username")
                onTextEdited: root.viewModel.setRecipient(text)
                onAccepted: root.viewModel.continueToSummary()
            }

            DefaultText {
                objectName: "sendUsernameHint"
                visible: root.viewModel.usernameIsEmpty && usernameInput.text.length === 0
                text: qsTr("Username")
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey400)
                wrapMode: Text.NoWrap
            }

            DefaultText {
                objectName: "sendUsernameSuffix"
                visible: !root.viewModel.usernameIsEmpty
                text: ".korvalent"
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey500)
                capitalizeFirst: false
                wrapMode: Text.NoWrap
            }
        }

        DialogTextButton {
            id: pasteLink
            objectName: "sendUsernamePaste"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Paste")
            onClicked: root.viewModel.pasteRecipient()
        }
    }

    DefaultText {
        objectName: "sendRecipientError"
        visible: root.viewModel.recipientError.length > 0
        width: parent.width
        text: root.viewModel.recipientError
        style: AppStyles.paragraph04.copyWith(MyColors.errorRed500)
        capitalizeFirst: false
    }

    TapOutsideUnfocus {
        target: usernameInput
    }

    // The shown field holds the recipient, the hidden one nothing.
    HeldText {
        target: addressField
        text: root.viewModel ? root.viewModel.addressFieldText : ""
    }

    HeldText {
        target: usernameInput
        text: root.viewModel ? root.viewModel.usernameFieldText : ""
    }
}
