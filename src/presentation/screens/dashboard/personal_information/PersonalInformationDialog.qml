import QtQuick
import QtQuick.Templates as T
import Korvalent

// The signed-in user's profile: the initial, the account label and the user
// name, with "Change" leading to the user-name claim.
SettingsCard {
    id: root

    property int dialogHandle: 0

    objectName: "personalInformationDialog"
    cardWidth: info.cardWidth
    Accessible.name: titleText.shownText

    PersonalInformationViewModel {
        id: info
    }

    Component.onCompleted: cancelButton.forceActiveFocus()

    Component {
        id: changeLink

        T.AbstractButton {
            id: link
            objectName: "personalInformationChange"
            implicitWidth: linkText.implicitWidth
            implicitHeight: linkText.implicitHeight + 8
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            Accessible.name: linkText.shownText
            onClicked: info.change(root.dialogHandle)

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }

            contentItem: DefaultText {
                id: linkText
                text: qsTr("Change")
                wrapMode: Text.NoWrap
                style: AppStyles.paragraph03SemiBold.copyWith(MyColors.alternativeViolet600)
                opacity: link.hovered ? 0.8 : 1
            }

            background: FocusRing {
                target: link
                control: link
            }
        }
    }

    DefaultText {
        id: titleText
        objectName: "personalInformationTitle"
        width: parent.width
        text: qsTr("Personal Information")
        style: AppStyles.heading05Bold
    }

    Rectangle {
        objectName: "personalInformationAvatar"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 80
        height: 80
        radius: 40
        color: MyColors.alternativeViolet500
        Accessible.role: Accessible.Graphic
        Accessible.name: info.initial

        Text {
            objectName: "personalInformationInitial"
            anchors.centerIn: parent
            text: info.initial
            textFormat: Text.PlainText
            font: AppStyles.heading05Bold.font
            color: "white"
        }
    }

    DefaultText {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Individual Account")
        style: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey700)
    }

    Rectangle {
        width: parent.width
        height: 1
        color: MyColors.neutralGrey300
    }

    LabeledInputField {
        id: usernameField
        objectName: "personalInformationUsername"
        width: parent.width
        label: qsTr("Username")
        hintText: qsTr("Set a username")
        text: info.usernameController
        readOnly: true
        // At the start of the line, "Change" at its end: right to left the field's
        // box is mirrored, and its alignment and suffix with it.
        textAlignment: TextInput.AlignLeft
        fieldSize: InputFieldSize.Large
        suffixIcon: changeLink
    }

    SecondaryButton {
        id: cancelButton
        objectName: "personalInformationCancelButton"
        width: parent.width
        buttonWidth: parent.width
        size: ButtonSize.Large
        text: qsTr("Cancel")
        onClicked: AppRouter.closeDialog(root.dialogHandle)
    }
}
