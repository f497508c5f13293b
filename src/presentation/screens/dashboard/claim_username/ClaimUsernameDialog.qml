import QtQuick
import Korvalent

// The user-name claim in the mode "update", as a modal dialog card.
Rectangle {
    id: root

    property string mode: "update"
    property int dialogHandle: 0

    objectName: "claimUsernameDialog"
    // The widths of personal information, from where it opens.
    width: Design.isDesktop ? 544 : 450
    height: Math.max(420, page.implicitHeight)
    radius: 16
    color: "white"
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Update Username")

    ClaimUsernamePage {
        id: page
        anchors.fill: parent
        mode: root.mode
        dialogHandle: root.dialogHandle
        authViewModel: ownAuth
    }

    // Personal information hands in an AuthViewModel of its own; the update mode
    // only needs one to exist.
    AuthViewModel {
        id: ownAuth
    }
}
