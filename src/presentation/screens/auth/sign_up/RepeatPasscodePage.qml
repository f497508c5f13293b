import QtQuick
import Korvalent

// Page 4 of the sign-up pager: the passcode again; equal entries register it.
Item {
    id: root

    required property AuthViewModel authViewModel
    readonly property RegisterViewModel viewModel: state.viewModel

    objectName: "repeatPasscodePage"

    RepeatPasscodeState {
        id: state
        authViewModel: root.authViewModel
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 0

        DefaultText {
            objectName: "repeatPasscodeHeading"
            width: parent.width
            text: qsTr("Repeat Passcode")
            style: AppStyles.heading05Bold
        }

        Item {
            width: 1
            height: 8
        }

        DefaultText {
            width: parent.width
            text: qsTr("Set up your passcode for quick and secure access to all app features.")
            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
        }

        Item {
            width: 1
            height: 48 * Design.sy
        }

        PasscodeDots {
            id: passcode
            objectName: "repeatPasscodeField"
            anchors.horizontalCenter: parent.horizontalCenter
            Accessible.name: qsTr("Repeat Passcode")
        }

        DefaultText {
            objectName: "passcodeMismatchText"
            width: parent.width
            visible: !!root.viewModel && root.viewModel.passcodeMismatch
            text: qsTr("Passcode doesn’t match. Try again")
            style: AppStyles.paragraph04.copyWith(MyColors.errorRed500)
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Binding {
        target: passcode
        property: "controller"
        value: root.viewModel ? root.viewModel.confirmPasscodeController : null
        when: !!root.viewModel
    }
}
