import QtQuick
import Korvalent

// The two-step confirmation of a send: six digits compared with the session's
// passcode by the view model. A wrong one turns the cells red and shakes them.
FocusScope {
    id: root

    property int dialogHandle: 0
    readonly property SendViewModel viewModel: state.viewModel

    objectName: "sendPasscodeDialog"
    width: 544
    height: column.height + 64
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Enter Passcode")

    SendState {
        id: state
    }

    // Only keys pressed while this dialog shows act on it: never one held down since before
    // it opened (the Enter that opened it), nor its auto-repeats.
    Component.onCompleted: {
        root.viewModel.passcodeDialogOpened(root.dialogHandle)
        root.viewModel.setPasscodeItem(root)
        pin.inputItem.forceActiveFocus()
    }
    Component.onDestruction: {
        if (root.viewModel)
            root.viewModel.passcodeDialogClosed(root.dialogHandle)
    }

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: "white"
        LayoutMirroring.enabled: ControlRules.rightToLeft
        LayoutMirroring.childrenInherit: true

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 16

            DefaultText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Enter Passcode")
                style: AppStyles.heading05Bold
            }

            DefaultText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Please enter your passcode")
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
            }

            PinCodeField {
                id: pin
                objectName: "sendPasscodeField"
                anchors.horizontalCenter: parent.horizontalCenter
                controller: root.viewModel.passcodeController
                circle: true
                cellWidth: 16
                cellHeight: 16
                cellSpacing: 8
                filledBorderColor: root.viewModel.passcodeError ? MyColors.errorRed500 : MyColors.alternativeViolet400
                filledFillColor: root.viewModel.passcodeError ? MyColors.errorRed500 : MyColors.alternativeViolet400
                emptyBorderColor: MyColors.neutralGrey400
                nextBorderColor: MyColors.alternativeViolet600
                hidingDelegate: Item {}
                autoFocus: true
                // A blinking caret would draw frames for as long as the dialog waits.
                showCursor: false
                Accessible.name: qsTr("Enter Passcode")
                onTapped: root.viewModel.passcodeTapped()
            }

            // Keeps its place, so that nothing moves while the message shows.
            Item {
                width: parent.width
                height: sendIncorrect.implicitHeight

                // An alert to a screen reader, said as it shows after each wrong entry.
                DefaultText {
                    id: sendIncorrect
                    objectName: "sendIncorrectPasscode"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    visible: root.viewModel.passcodeError
                    text: qsTr("Incorrect passcode")
                    style: AppStyles.paragraph04.copyWith(MyColors.errorRed500)
                    Accessible.role: Accessible.AlertMessage
                }
            }

            SecondaryButton {
                objectName: "sendPasscodeCancel"
                width: parent.width
                buttonWidth: parent.width
                text: qsTr("Cancel")
                onClicked: root.viewModel.cancelPasscode()
            }
        }
    }
}
