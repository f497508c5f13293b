import QtQuick
import Korvalent

// Offered after signing in to an account whose closing is under way: "Log in"
// cancels the closing, "Stay Logged Out" signs out again.
Rectangle {
    id: root

    property int dialogHandle: -1
    readonly property LoginViewModel viewModel: state.viewModel

    objectName: "recoverAccountPopup"
    width: 400
    height: 350
    radius: 16
    color: "white"
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Logging in")

    LoginState {
        id: state
    }

    Column {
        anchors.fill: parent
        anchors.margins: 16

        DefaultText {
            width: parent.width
            text: qsTr("Logging in")
            style: AppStyles.heading05Bold
        }

        Item {
            width: 1
            height: 8
        }

        DefaultText {
            width: parent.width
            text: qsTr("The process to close your account has been initiated.")
            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
        }

        Item {
            width: 1
            height: 16
        }

        DefaultText {
            width: parent.width
            text: qsTr("Please note, Logging in now will cancel the process of closing your account.")
            style: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey700)
        }
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 10

        PrimaryButton {
            objectName: "recoverLogInButton"
            width: parent.width
            buttonWidth: parent.width
            size: ButtonSize.Medium
            text: qsTr("Log in")
            onClicked: root.viewModel.recoverAccount()
        }

        SecondaryButton {
            objectName: "stayLoggedOutButton"
            width: parent.width
            buttonWidth: parent.width
            size: ButtonSize.Medium
            text: qsTr("Stay Logged Out")
            onClicked: root.viewModel.logout()
        }
    }
}
