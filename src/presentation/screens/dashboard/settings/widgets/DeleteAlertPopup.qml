import QtQuick
import Korvalent

// The confirmation that the backend will close the account; "Ok" signs out.
Item {
    id: root

    property int dialogHandle: 0
    readonly property SettingsViewModel viewModel: state.viewModel

    objectName: "deleteAlertPopup"
    implicitWidth: 400
    implicitHeight: Math.max(300, layout.implicitHeight + okButton.height + 72)
    Accessible.role: Accessible.Dialog
    Accessible.name: titleText.shownText

    SettingsState {
        id: state
    }

    Component.onCompleted: okButton.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "white"
    }

    Column {
        id: layout
        x: 24
        y: 24
        width: root.width - 48
        spacing: 12
        LayoutMirroring.enabled: ControlRules.rightToLeft
        LayoutMirroring.childrenInherit: true

        DefaultText {
            id: titleText
            objectName: "deleteAlertTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Account Closed")
            style: AppStyles.heading05Bold
        }

        DefaultText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Your account has been processed to be closed in 30 days.")
            style: AppStyles.paragraph03SemiBold
        }

        DefaultText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("If you change your mind within this 30-day period, you can log in again with the same credentials")
            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
        }
    }

    PrimaryButton {
        id: okButton
        objectName: "deleteAlertOkButton"
        x: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: root.width - 48
        buttonWidth: width
        size: ButtonSize.Large
        text: qsTr("Ok")
        onClicked: root.viewModel.confirmAccountClosed(root.dialogHandle)
    }
}
