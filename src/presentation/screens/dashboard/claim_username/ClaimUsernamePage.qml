import QtQuick
import Korvalent

// The user-name claim: page 5 of the sign-up pager in the mode "create", the
// body of the change dialog of personal information in the mode "update".
Item {
    id: root

    property string mode: "create"
    property AuthViewModel authViewModel
    // The dialog that closes after a claim in the mode "update".
    property int dialogHandle: 0
    readonly property alias viewModel: claimViewModel

    objectName: "claimUsernamePage"
    implicitHeight: form.implicitHeight

    UsernameClaimViewModel {
        id: claimViewModel
        mode: root.mode
        authViewModel: root.authViewModel
        dialogHandle: root.dialogHandle
    }

    UsernameClaimForm {
        id: form
        anchors.fill: parent
        claim: claimViewModel
        // The field is what the page is for: typing goes to it from the start.
        focusOnOpen: true
    }
}
