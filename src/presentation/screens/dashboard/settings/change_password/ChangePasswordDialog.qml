import QtQuick
import Korvalent

// The new password, twice, with the rules checked while typing and on
// "Continue". The texts reach the view model by explicit calls only.
SettingsCard {
    id: root

    property int dialogHandle: 0
    readonly property SettingsViewModel viewModel: state.viewModel
    readonly property PasswordForm form: root.viewModel ? root.viewModel.changePasswordForm : null

    objectName: "changePasswordDialog"
    Accessible.name: titleText.shownText

    SettingsState {
        id: state
    }

    Component.onCompleted: {
        if (root.viewModel)
            root.viewModel.changePasswordOpened(root.dialogHandle)
        passwordField.inputItem.forceActiveFocus()
    }

    Keys.onReturnPressed: root.viewModel.continueChangePassword()
    Keys.onEnterPressed: root.viewModel.continueChangePassword()

    DefaultText {
        id: titleText
        objectName: "changePasswordTitle"
        width: parent.width
        text: qsTr("Change Password")
        style: AppStyles.heading05Bold
    }

    LabeledInputField {
        id: passwordField
        objectName: "changePasswordNewField"
        width: parent.width
        label: qsTr("New Password")
        hintText: qsTr("Enter Password")
        hidden: root.form ? root.form.passwordObscure : true
        borderColor: root.form && root.form.confirmPasswordError ? MyColors.errorRed500 : MyColors.neutralGrey500
        errorBorderColor: passwordField.borderColor
        inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        onEdited: typed => root.viewModel.passwordEdited(typed)
        suffixIcon: Component {
            EyeButton {
                objectName: "changePasswordNewEye"
                source: root.form ? root.form.passwordIcon : ""
                textShown: root.form ? !root.form.passwordObscure : false
                onClicked: root.form.togglePasswordObscure()
            }
        }
    }

    LabeledInputField {
        id: confirmField
        objectName: "changePasswordConfirmField"
        width: parent.width
        label: qsTr("Confirm New Password")
        hintText: qsTr("Confirm Password")
        hidden: root.form ? root.form.confirmPasswordObscure : true
        borderColor: passwordField.borderColor
        errorBorderColor: passwordField.borderColor
        inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        onEdited: typed => root.viewModel.confirmPasswordEdited(typed)
        suffixIcon: Component {
            EyeButton {
                objectName: "changePasswordConfirmEye"
                source: root.form ? root.form.confirmPasswordIcon : ""
                textShown: root.form ? !root.form.confirmPasswordObscure : false
                onClicked: root.form.toggleConfirmPasswordObscure()
            }
        }
    }

    Text {
        objectName: "changePasswordRules"
        width: parent.width
        // Built in C++ from catalogue texts, each escaped.
        textFormat: Text.RichText
        wrapMode: Text.WordWrap
        text: root.form ? root.form.rulesSentence : ""
        Accessible.role: Accessible.StaticText
        Accessible.name: root.form ? root.form.rulesText : ""
    }

    PrimaryButton {
        objectName: "changePasswordContinueButton"
        width: parent.width
        buttonWidth: parent.width
        size: ButtonSize.Large
        text: qsTr("Continue")
        onClicked: root.viewModel.continueChangePassword()
    }

    SecondaryButton {
        objectName: "changePasswordCancelButton"
        width: parent.width
        buttonWidth: parent.width
        size: ButtonSize.Large
        text: qsTr("Cancel")
        onClicked: AppRouter.closeDialog(root.dialogHandle)
    }
}
