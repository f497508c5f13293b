import QtQuick
import Korvalent

// The receive views on their own, over the shell.
ReceiveView {
    id: root

    property int dialogHandle: 0
    property string transactionType

    objectName: "receiveDialog"
    // Within the window, with the route frame's gap above and below: the address
    // page scrolls inside the dialog and "Cancel" stays in reach.
    height: Math.min(implicitHeight, Design.windowHeight - 2 * DialogFrame.edgeGap)
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Receive")

    onCancelRequested: DashboardDialogs.close(root.dialogHandle)
}
