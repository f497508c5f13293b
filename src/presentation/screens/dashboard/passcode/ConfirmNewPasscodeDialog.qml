import QtQuick
import Korvalent

// The confirmation of the new passcode, then the profile update.
PasscodeDialogCard {
    id: root

    property int dialogHandle: 0

    objectName: "confirmNewPasscodeDialog"
    dialogState: state

    PasscodeDialogState {
        id: state
        step: PasscodeDialogState.ConfirmNewPasscode
        dialogHandle: root.dialogHandle
    }
}
