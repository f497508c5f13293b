import QtQuick
import Korvalent

// A passcode for a profile that has none, stored at once.
PasscodeDialogCard {
    id: root

    property int dialogHandle: 0

    objectName: "passcodeUpdateDialog"
    smallPrompt: true
    dialogState: state

    PasscodeDialogState {
        id: state
        step: PasscodeDialogState.PasscodeUpdate
        dialogHandle: root.dialogHandle
    }
}
