import QtQuick
import Korvalent

// The card every passcode dialog of the settings shows: title, prompt, the
// six-circle entry, the message line where the dialog has one, and "Cancel".
Item {
    id: root

    required property PasscodeDialogState dialogState
    property bool smallPrompt: false

    implicitWidth: 544
    implicitHeight: layout.implicitHeight + 48
    Accessible.role: Accessible.Dialog
    Accessible.name: titleText.shownText

    BoxShadow {
        anchors.centerIn: card
        width: implicitWidth
        height: implicitHeight
        boxWidth: card.width
        boxHeight: card.height
        cornerRadius: card.radius
        blurRadius: 24
        offsetY: 8
        color: Qt.rgba(0, 0, 0, 0x19 / 255)
    }

    Rectangle {
        id: card
        anchors.fill: parent
        radius: 16
        color: "white"
    }

    Column {
        id: layout
        x: 24
        y: 24
        width: root.width - 48
        spacing: 16
        LayoutMirroring.enabled: ControlRules.rightToLeft
        LayoutMirroring.childrenInherit: true

        DefaultText {
            id: titleText
            objectName: "passcodeDialogTitle"
            width: parent.width
            text: root.dialogState.title
            style: AppStyles.heading05Bold
        }

        DefaultText {
            objectName: "passcodeDialogPrompt"
            width: parent.width
            text: root.dialogState.prompt
            style: root.smallPrompt ? AppStyles.paragraph03.copyWith(MyColors.neutralGrey700) : AppStyles.paragraph02
        }

        PasscodeDots {
            id: field
            objectName: "passcodeDialogField"
            anchors.horizontalCenter: parent.horizontalCenter
            controller: root.dialogState.passcode
            wrong: root.dialogState.wrong
            KeyNavigation.tab: cancelButton
            onTapped: root.dialogState.tapped()
        }

        DefaultText {
            objectName: "passcodeDialogMessage"
            visible: root.dialogState.hasMessageLine && root.dialogState.messageShown
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Passcode doesn’t match. Try again")
            style: AppStyles.paragraph04.copyWith(MyColors.errorRed500)
        }

        SecondaryButton {
            id: cancelButton
            objectName: "passcodeDialogCancelButton"
            width: parent.width
            buttonWidth: parent.width
            size: ButtonSize.Large
            text: qsTr("Cancel")
            onClicked: root.dialogState.cancel()
        }
    }
}
