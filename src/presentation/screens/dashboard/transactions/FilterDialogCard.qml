import QtQuick
import QtQuick.Layouts
import Korvalent

// The white card of a filter dialog: its title and close icon over its content.
Rectangle {
    id: root

    property string title
    property int dialogHandle: 0
    // What a screen reader is to be told of a choice made in the dialog: an alert
    // that shows with each new text.
    property string announcement
    default property alias content: body.data
    // The close icon's own action runs before the dialog goes.
    signal closing()

    width: 500
    implicitHeight: column.implicitHeight + 48
    height: implicitHeight
    radius: 16
    color: "white"
    border.color: MyColors.neutralGrey200
    border.width: 1
    Accessible.role: Accessible.Dialog
    Accessible.name: root.title

    TransactionState {
        id: history
    }

    Item {
        objectName: "filterDialogAnnouncement"
        width: 1
        height: 1
        visible: root.announcement !== ""
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.announcement
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 20
        LayoutMirroring.enabled: ControlRules.rightToLeft
        LayoutMirroring.childrenInherit: true

        RowLayout {
            Layout.fillWidth: true
            DefaultText {
                objectName: "filterDialogTitle"
                Layout.fillWidth: true
                text: root.title
                style: AppStyles.heading06Bold
            }
            IconButton {
                objectName: "filterDialogClose"
                iconSource: "qrc:/assets/images/dialog-close-icon.png"
                iconSize: 20
                Accessible.name: qsTr("Close")
                onClicked: {
                    root.closing()
                    history.viewModel.closeDialog(root.dialogHandle)
                }
            }
        }

        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 16
        }
    }
}
