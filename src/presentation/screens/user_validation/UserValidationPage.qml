import QtQuick
import Korvalent

// The passcode lock screen.
FramedPage {
    id: root

    property string validationType
    property string walletType
    readonly property UserValidationViewModel viewModel: state.viewModel

    objectName: "userValidationPage"
    cardHeight: FramedPageLayout.cardHeight

    UserValidationState {
        id: state
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.topMargin: 24
        anchors.bottomMargin: 24
        readonly property real freeHeight: Math.max(0, body.height - greeting.height - 16 - prompt.height
                                                       - passcode.height - incorrect.height - logOut.height)

        Column {
            width: parent.width

            DefaultText {
                id: greeting
                objectName: "lockGreeting"
                width: parent.width
                text: state.greeting
                style: AppStyles.heading05Bold
                horizontalAlignment: Text.AlignHCenter
                capitalizeFirst: false
                // The greeting's Nastaliq dots keep off the user name beneath.
                lineHeight: ControlRules.lineHeightFor(shownText, shownFont)
            }

            Item {
                width: 1
                height: 16
            }

            DefaultText {
                id: prompt
                width: parent.width
                text: qsTr("Enter your passcode to log in")
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
                horizontalAlignment: Text.AlignHCenter
            }

            Item {
                width: 1
                height: body.freeHeight / 2
            }

            PasscodeDots {
                id: passcode
                objectName: "lockPasscodeField"
                anchors.horizontalCenter: parent.horizontalCenter
                controller: state.passcode
                validator: state.digitsOnly
                wrong: root.viewModel ? root.viewModel.wrongPasscode : false
                onTapped: state.tapped()
            }

            // Keeps its place, so that nothing moves while the message shows.
            Item {
                id: incorrect
                width: parent.width
                height: incorrectText.implicitHeight

                // An alert to a screen reader, said as it shows after each wrong entry.
                DefaultText {
                    id: incorrectText
                    objectName: "incorrectPasscodeText"
                    width: parent.width
                    visible: root.viewModel ? root.viewModel.wrongPasscode : false
                    text: qsTr("Incorrect passcode")
                    style: AppStyles.paragraph04.copyWith(MyColors.errorRed500)
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.role: Accessible.AlertMessage
                }
            }

            Item {
                width: 1
                height: body.freeHeight / 2
            }

            SecondaryButton {
                id: logOut
                objectName: "lockLogOutButton"
                anchors.horizontalCenter: parent.horizontalCenter
                size: ButtonSize.Large
                buttonWidth: 300
                text: qsTr("Log Out")
                onClicked: state.logOut(root.walletType)
            }
        }
    }
}
