import QtQuick
import Korvalent

// Page 3 of the sign-up pager: the first passcode entry. Opening it signs the new
// user in; the entry belongs to the AuthViewModel, which outlives that sign-in.
Item {
    id: root

    required property AuthViewModel authViewModel

    objectName: "createPasscodePage"

    Component.onCompleted: passcode.controller = AuthFlows.openCreatePasscode(root.authViewModel)

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 0

        DefaultText {
            objectName: "createPasscodeHeading"
            width: parent.width
            text: qsTr("Create Passcode")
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
            objectName: "createPasscodeField"
            anchors.horizontalCenter: parent.horizontalCenter
            Accessible.name: qsTr("Create Passcode")
        }
    }
}
