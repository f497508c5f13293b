import QtQuick
import Korvalent

// The receive views on their own, over the shell.
ReceiveView {
    id: root

    property int dialogHandle: 0
    property string transactionType

    objectName: "receiveDialog"
    height: implicitHeight
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Receive")

    onCancelRequested: DashboardDialogs.close(root.dialogHandle)
}
