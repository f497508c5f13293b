import QtQuick
import Korvalent

// Page 1 of the sign-in pager: the address to send the reset code to.
Item {
    id: root

    required property AuthViewModel authViewModel
    readonly property ResetPasswordViewModel viewModel: AuthFlows.resetPasswordViewModel(root.authViewModel, root)

    objectName: "resetPasswordPage"

    Component.onCompleted: {
        root.viewModel.openEmailPage()
        emailField.inputItem.forceActiveFocus()
    }

    // Enter continues from anywhere on the form; the field lets the key through.
    Keys.onReturnPressed: root.viewModel.continueWithEmail()
    Keys.onEnterPressed: root.viewModel.continueWithEmail()

    // Where a script's taller lines (Urdu's Nastaliq) leave the card short of the
    // form, the buttons go below the field, never over it, and the page scrolls in the card.
    CardFormScroller {
        id: scroller
        objectName: "resetPasswordScroller"
        anchors.fill: parent
        contentNeeds: buttons.y + buttons.height + 16

    Column {
        id: form
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 0

        DefaultText {
            objectName: "resetPasswordHeading"
            width: parent.width
            text: qsTr("Reset Password")
            style: AppStyles.heading05Bold
        }

        Item {
            width: 1
            height: 8
        }

        DefaultText {
            width: parent.width
            text: qsTr("In order to reset your password, provide your email address to receive a reset link.")
            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
        }

        Item {
            width: 1
            height: 24 * Design.sy
        }

        LabeledInputField {
            id: emailField
            objectName: "resetEmailField"
            width: parent.width
            label: qsTr("Email Address")
            hintText: root.viewModel.emailHint
            text: root.viewModel.email
            errorText: qsTr(root.viewModel.emailError)
            errorBorderColor: MyColors.errorRed500
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            onEdited: typed => root.viewModel.emailEdited(typed)
        }
    }

    Column {
        id: buttons
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        y: Math.max(scroller.height - height - 16, form.y + form.height + 16)
        spacing: 12

        PrimaryButton {
            objectName: "resetContinueButton"
            width: parent.width
            buttonWidth: width
            buttonHeight: 50
            size: ButtonSize.Large
            text: qsTr("Continue")
            onClicked: root.viewModel.continueWithEmail()
        }

        OutlineButton {
            objectName: "resetGoBackButton"
            width: parent.width
            buttonWidth: width
            buttonHeight: 50
            borderColor: MyColors.alternativeViolet600
            textColor: MyColors.alternativeViolet600
            text: qsTr("Go Back")
            onClicked: root.viewModel.goBackToSignIn()
        }
    }
    }
}
