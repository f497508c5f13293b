import QtQuick
import Korvalent

// The new passcode of a change.
PasscodeDialogCard {
    id: root

    property int dialogHandle: 0

    objectName: "newPasscodeDialog"
    dialogState: state

    PasscodeDialogState {
        id: state
        step: PasscodeDialogState.NewPasscode
        dialogHandle: root.dialogHandle
    }
}
