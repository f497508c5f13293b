import QtQuick
import Korvalent

// Creates the passcode of an account that signed in without one.
FramedPage {
    id: root

    objectName: "userForgetPasscodePage"
    cardHeight: FramedPageLayout.cardHeight

    UserForgetPasscodeState {
        id: state
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 24
        anchors.bottomMargin: 24
        readonly property real freeHeight: Math.max(0, body.height - title.height - 8 - description.height
                                                       - passcode.height)

        Column {
            width: parent.width

            DefaultText {
                id: title
                width: parent.width
                text: qsTr("Create Passcode")
                style: AppStyles.heading05Bold
            }

            Item {
                width: 1
                height: 8
            }

            DefaultText {
                id: description
                width: parent.width
                text: qsTr("Set up your passcode for quick and secure access to all app features.")
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
            }

            Item {
                width: 1
                height: body.freeHeight / 2
            }

            PasscodeDots {
                id: passcode
                objectName: "createPasscodeField"
                anchors.horizontalCenter: parent.horizontalCenter
                controller: state.passcode
                validator: state.digitsOnly
            }
        }
    }
}
