import QtQuick
import Korvalent

// The warning dialog through which the user closes the account.
Rectangle {
    id: root

    property int dialogHandle: -1

    objectName: "closeAccountBottomSheet"
    width: 544
    height: 200
    radius: 16
    color: "white"
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Close Account")

    SecondaryButton {
        objectName: "closeAccountCancelButton"
        anchors.centerIn: parent
        size: ButtonSize.Large
        text: qsTr("Cancel")
        onClicked: AppRouter.closeDialog(root.dialogHandle)
    }
}
