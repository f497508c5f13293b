import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The Send dialog's contact picker: the app users, then the wallet addresses;
// a tap hands the beneficiary to the send flow.
Item {
    id: root

    readonly property var viewModel: state.viewModel
    property int dialogHandle: 0

    objectName: "sendContactsDialog"
    Accessible.role: Accessible.Dialog
    Accessible.name: title.shownText
    width: Math.min(Design.isDesktop ? 584 : 550, Design.windowWidth - 32)
    height: Math.min(850, Design.windowHeight - 32)
    LayoutMirroring.enabled: ControlRules.rightToLeft
    LayoutMirroring.childrenInherit: true

    ContactsState {
        id: state
    }

    Component.onCompleted: root.viewModel.initContactsList()

    Rectangle {
        anchors.fill: parent
        radius: 32
        color: "white"
    }

    Item {
        id: header
        x: 24
        y: 24
        width: parent.width - 48
        height: Math.max(title.implicitHeight, closeButton.implicitHeight)

        DefaultText {
            id: title
            anchors.left: parent.left
            anchors.right: closeButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Contacts")
            style: AppStyles.heading05Bold
        }

        IconButton {
            id: closeButton
            objectName: "pickerCloseButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            focus: true
            iconSource: "qrc:/assets/images/close-icon.png"
            Accessible.name: qsTr("Close")
            onClicked: AppRouter.closeDialog(root.dialogHandle)
        }
    }

    Flickable {
        id: flick
        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        visible: root.viewModel.allContactsCount > 0
        clip: true
        contentWidth: width
        contentHeight: sections.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
            policy: flick.contentHeight > flick.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        MyContactsWidget {
            id: sections
            x: 24
            width: flick.width - 48
            viewModel: root.viewModel
            mode: "send"
            pickerHandle: root.dialogHandle
        }
    }

    Column {
        objectName: "pickerEmptyState"
        y: 280
        width: parent.width
        visible: root.viewModel.allContactsCount === 0
        spacing: 16

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/assets/images/no-contacts-image.png"
            width: 228
            height: 141
            sourceSize.width: 456
            fillMode: Image.PreserveAspectFit
        }

        DefaultText {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width - 48)
            text: qsTr("You don’t have any contacts yet.")
            style: AppStyles.paragraph02
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
