import QtQuick
import Korvalent

// Page 3 of the sign-in pager: the new password of a reset.
PasswordFormPage {
    id: root

    required property AuthViewModel authViewModel
    readonly property ResetPasswordViewModel viewModel: AuthFlows.resetPasswordViewModel(root.authViewModel, root)

    objectName: "forgetPasswordPage"
    namePrefix: "forgetPassword"
    heading: qsTr("Create New Password")
    form: root.viewModel.passwordForm
    onContinueClicked: root.viewModel.continueWithPassword()
}
