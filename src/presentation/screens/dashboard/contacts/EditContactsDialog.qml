import QtQuick
import Korvalent

// Changes the chosen beneficiary's name and its user name or address.
ContactsDialogCard {
    id: root

    readonly property var viewModel: state.viewModel
    readonly property bool isInternalContact: root.viewModel.selectedIsInternal

    objectName: "editContactsDialog"

    Accessible.name: qsTr("Edit Contact")
    cardWidth: Design.isDesktop ? 544 : 455
    radius: 32

    ContactsState {
        id: state
    }

    Gap { size: 16 }

    DefaultText {
        width: parent.width
        text: qsTr("Edit Contact")
        style: AppStyles.heading05Bold
    }

    Gap { size: 24 }

    LabeledInputField {
        id: nameField
        objectName: "editNameField"
        width: parent.width
        focus: true
        label: qsTr("Name")
        hintText: qsTr("Full Name")
        text: root.viewModel.editNameText
        onEdited: text => root.viewModel.setEditNameText(text)
        onSubmitted: secondField.forceActiveFocus()
        Component.onCompleted: forceActiveFocus()
    }

    Gap { size: 24 }

    LabeledInputField {
        id: secondField
        objectName: "editAddressAndUsernameField"
        width: parent.width
        label: root.isInternalContact ? qsTr("Username") : "Wallet address"
        // Neither is a catalogue key.
        hintText: root.isInternalContact ? "@username" : "Wallet address"
        text: root.viewModel.editAddressAndUsernameText
        errorText: root.viewModel.editAddressError
        verbatim: true
        validator: AddressValidator {}
        suffixText: root.isInternalContact ? ".korvalent" : ""
        suffixTextStyle: AppStyles.paragraph02SemiBold.copyWith(MyColors.neutralGrey700)
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        suffixIcon: Component {
            UsernameMark {
                mark: root.viewModel.usernameMark
            }
        }
        onEdited: text => root.viewModel.editAddressAndUsernameEdited(text)
        onSubmitted: root.viewModel.saveChangesTapped()
    }

    Gap { size: 24 }

    PrimaryButton {
        objectName: "saveChangesButton"
        width: parent.width
        buttonWidth: parent.width
        text: qsTr("Save Changes")
        onClicked: root.viewModel.saveChangesTapped()
    }

    Gap { size: 16 }

    SecondaryButton {
        objectName: "editCancelButton"
        width: parent.width
        buttonWidth: parent.width
        text: qsTr("Cancel")
        onClicked: root.viewModel.closeEdit()
    }

    Gap { size: 24 }
}
