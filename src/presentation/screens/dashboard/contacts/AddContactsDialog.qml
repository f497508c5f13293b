import QtQuick
import Korvalent

// How to add a beneficiary: by user name or by wallet address.
ContactsDialogCard {
    id: root

    readonly property var viewModel: state.viewModel

    objectName: "addContactsDialog"

    Accessible.name: qsTr("Add New Contact")
    cardWidth: Design.isDesktop ? 634 : 554

    ContactsState {
        id: state
    }

    Gap { size: 24 }

    DefaultText {
        width: parent.width
        text: qsTr("Add New Contact")
        style: AppStyles.heading05Bold
    }

    Gap { size: 8 }

    DefaultText {
        width: parent.width
        text: qsTr("You can add a beneficiary to easily send them assets. Please choose one of the following methods to add a beneficiary:")
        style: AppStyles.paragraph02.copyWith(MyColors.neutralGrey700)
    }

    Gap { size: 24 }

    ChooseServiceCard {
        objectName: "addByUsernameCard"
        width: parent.width
        focus: true
        title: qsTr("By Username")
        explanation: qsTr("Enter the username of your friend or beneficiary for internal transactions in the app.")
        onClicked: root.viewModel.chooseAddByUsername()
        Component.onCompleted: forceActiveFocus()
    }

    Gap { size: 16 }

    ChooseServiceCard {
        objectName: "addByAddressCard"
        width: parent.width
        title: qsTr("By Wallet Address")
        explanation: qsTr("Enter the external wallet address of your friend or beneficiary and select the type of wallet (Ethereum, Bitcoin, etc.).")
        onClicked: root.viewModel.chooseAddByAddress()
    }

    Gap { size: 32 }

    SecondaryButton {
        objectName: "addContactsCancelButton"
        width: parent.width
        buttonWidth: parent.width
        text: qsTr("Cancel")
        onClicked: root.viewModel.closeAddChoice()
    }

    Gap { size: 24 }
}
