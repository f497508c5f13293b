import QtQuick
import Korvalent

// Adds an app user once the backend has confirmed the user name.
ContactsDialogCard {
    id: root

    readonly property var viewModel: state.viewModel

    objectName: "addUsernameContactsDialog"

    Accessible.name: qsTr("Add New Contact")
    cardWidth: 544

    ContactsState {
        id: state
    }

    Gap { size: 16 }

    DefaultText {
        width: parent.width
        text: qsTr("Add New Contact")
        style: AppStyles.heading05Bold
    }

    Gap { size: 24 * Design.sy }

    LabeledInputField {
        id: nameField
        objectName: "contactNameField"
        width: parent.width
        focus: true
        label: qsTr("Name")
        hintText: qsTr("Full Name")
        text: root.viewModel.nameText
        onEdited: text => root.viewModel.setNameText(text)
        onSubmitted: usernameField.forceActiveFocus()
        Component.onCompleted: forceActiveFocus()
    }

    Gap { size: 24 }

    LabeledInputField {
        id: usernameField
        objectName: "contactUsernameField"
        width: parent.width
        label: qsTr("korvalent username")
        // Not a catalogue key: a sample user name.
        hintText: "korvalentuser"
        text: root.viewModel.usernameText
        verbatim: true
        suffixText: ".korvalent"
        suffixTextStyle: AppStyles.paragraph02SemiBold.copyWith(MyColors.neutralGrey700)
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        suffixIcon: Component {
            UsernameMark {
                mark: root.viewModel.usernameMark
            }
        }
        onEdited: text => root.viewModel.usernameEdited(text)
        onSubmitted: root.viewModel.addUsernameTapped()
    }

    Gap { size: 32 }

    PrimaryButton {
        objectName: "addContactButton"
        width: parent.width
        buttonWidth: parent.width
        buttonHeight: 50
        text: qsTr("Add Contact")
        onClicked: root.viewModel.addUsernameTapped()
    }

    Gap { size: 16 }

    SecondaryButton {
        objectName: "addContactCancelButton"
        width: parent.width
        buttonWidth: parent.width
        text: qsTr("Cancel")
        onClicked: root.viewModel.closeAddDialog()
    }

    Gap { size: 24 }
}
