import QtQuick
import Korvalent

// The first dialog of a passcode or password change: the current passcode,
// checked against the session's.
PasscodeDialogCard {
    id: root

    property int dialogHandle: 0
    property int type: CurrentPasscodeType.Passcode

    objectName: "currentPasscodeDialog"
    dialogState: state

    PasscodeDialogState {
        id: state
        step: PasscodeDialogState.CurrentPasscode
        dialogHandle: root.dialogHandle
        type: root.type
    }
}
