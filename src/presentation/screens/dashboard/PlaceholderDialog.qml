import QtQuick
import Korvalent

// Stands in for a dialog whose flow is not built yet: its title and a way out.
Rectangle {
    id: root

    property int dialogHandle: 0
    property int kind: 0

    objectName: "placeholderDialog"
    width: 544
    height: 240
    radius: 16
    color: MyColors.white
    Accessible.role: Accessible.Dialog
    Accessible.name: title.text

    DefaultText {
        id: title
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 32
        text: DashboardDialogs.placeholderTitle(root.kind)
        style: AppStyles.heading05Bold
        horizontalAlignment: Text.AlignHCenter
    }

    DefaultText {
        anchors.centerIn: parent
        text: qsTr("Coming Soon")
        style: AppStyles.paragraph02
    }

    PrimaryButton {
        id: closeButton
        objectName: "placeholderDialogClose"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 24
        text: qsTr("Close")
        focus: true
        onClicked: DashboardDialogs.close(root.dialogHandle)
    }
}
