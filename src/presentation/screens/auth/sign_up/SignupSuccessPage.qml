import QtQuick
import Korvalent

// Page 6 of the sign-up pager: the account is ready; "Done" opens the dashboard
// over the sign-in screen.
Item {
    id: root

    objectName: "signupSuccessPage"

    // The one thing left to do here.
    Component.onCompleted: doneButton.forceActiveFocus()

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 0

        DefaultText {
            objectName: "signupSuccessHeading"
            width: parent.width
            text: qsTr("You’re all set!")
            style: AppStyles.heading05Bold
        }

        Item {
            width: 1
            height: 8
        }

        DefaultText {
            width: parent.width
            text: qsTr("Your korvalent username enables seamless peer-to-peer payments.")
            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
        }

        Item {
            width: 1
            height: 24 * Design.sy
        }

        Image {
            objectName: "signupSuccessImage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 190
            height: 190
            source: "qrc:/assets/images/wallet-succesfully-created.png"
            sourceSize.width: 380
            sourceSize.height: 380
            fillMode: Image.PreserveAspectFit
            Accessible.role: Accessible.Graphic
            Accessible.name: qsTr("You’re all set!")
        }
    }

    PrimaryButton {
        id: doneButton
        objectName: "signupDoneButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        buttonWidth: width
        size: ButtonSize.Large
        text: qsTr("Done")
        onClicked: AuthFlows.signUpDone()
    }
}
