import QtQuick
import Korvalent

// Adds an outside wallet address with its wallet type, found by the address
// check or chosen in the wallet-type chooser.
ContactsDialogCard {
    id: root

    readonly property var viewModel: state.viewModel

    objectName: "addAddressContactsDialog"

    Accessible.name: qsTr("Add New Contact")
    cardWidth: 544

    ContactsState {
        id: state
    }

    // The wallet-type chooser stands over this dialog and within it.
    Binding {
        target: root.viewModel
        property: "chooserRoom"
        value: root.height
    }

    Gap { size: 16 }

    DefaultText {
        width: parent.width
        text: qsTr("Add New Contact")
        style: AppStyles.heading05Bold
    }

    Gap { size: 24 }

    LabeledInputField {
        id: nameField
        objectName: "contactNameField"
        width: parent.width
        focus: true
        label: qsTr("Name")
        hintText: qsTr("Full Name")
        text: root.viewModel.nameText
        onEdited: text => root.viewModel.setNameText(text)
        onSubmitted: addressField.forceActiveFocus()
        Component.onCompleted: forceActiveFocus()
    }

    Gap { size: 24 }

    LabeledInputField {
        id: addressField
        objectName: "contactAddressField"
        width: parent.width
        label: qsTr("Wallet Address")
        hintText: qsTr("Enter or paste wallet address")
        text: root.viewModel.addressText
        errorText: root.viewModel.addressError
        verbatim: true
        validator: AddressValidator {}
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        suffixIcon: Component {
            DialogTextButton {
                objectName: "pasteAddressButton"
                text: qsTr("Paste")
                onClicked: root.viewModel.pasteAddress()
            }
        }
        onEdited: text => root.viewModel.addressEdited(text)
        onSubmitted: root.viewModel.addAddressTapped()
    }

    Gap { size: 24 }

    DefaultText {
        x: 5
        width: parent.width - 10
        text: qsTr("Wallet Type")
        style: AppStyles.paragraph02
    }

    Gap { size: 8 }

    Rectangle {
        id: typeBox
        objectName: "walletTypeBox"
        width: parent.width
        height: 55
        radius: 16
        color: "white"
        border.width: 1
        border.color: MyColors.neutralGrey400
        activeFocusOnTab: true
        Accessible.role: Accessible.ComboBox
        Accessible.name: root.viewModel.hasWalletType ? root.viewModel.walletTypeName : typeHint.shownText
        Keys.onReturnPressed: root.viewModel.openWalletTypeChooser()
        Keys.onSpacePressed: root.viewModel.openWalletTypeChooser()

        FocusRing {
            target: parent
            cornerRadius: parent.radius
            control: parent
        }

        Row {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 24 - arrow.width
            spacing: 8

            Item {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.viewModel.hasWalletType
                width: 32
                height: 32

                CurrencyBadge {
                    size: 32
                    source: root.viewModel.walletTypeIcon
                }

                CurrencyBadge {
                    x: parent.width - width + 2
                    y: parent.height - height + 2
                    size: 14
                    source: root.viewModel.walletTypeNetworkIcon
                }
            }

            DefaultText {
                id: typeHint
                objectName: "walletTypeText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.viewModel.hasWalletType ? root.viewModel.walletTypeName : qsTr("Select Wallet Type")
                style: root.viewModel.hasWalletType ? AppStyles.paragraph03SemiBold.copyWith("black")
                                                    : AppStyles.paragraph03.copyWith(MyColors.placeholderTextColor)
                capitalizeFirst: false
                wrapMode: Text.NoWrap
            }
        }

        Image {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/assets/images/arrow-down-icon.png"
            width: 25
            height: 25
            sourceSize.width: 50
            sourceSize.height: 50
        }

        TapHandler {
            onTapped: root.viewModel.openWalletTypeChooser()
        }

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }

    Gap { size: 32 }

    PrimaryButton {
        objectName: "addContactButton"
        width: parent.width
        buttonWidth: parent.width
        buttonHeight: 50
        text: qsTr("Add Contact")
        onClicked: root.viewModel.addAddressTapped()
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
