import QtQuick
import Korvalent

// Page 2 of the sign-up pager: the new account's password.
PasswordFormPage {
    id: root

    required property AuthViewModel authViewModel
    readonly property RegisterViewModel viewModel: AuthFlows.registerViewModel(root.authViewModel, root)

    objectName: "createPasswordPage"
    namePrefix: "createPassword"
    heading: qsTr("Create Password")
    form: root.viewModel.passwordForm
    onContinueClicked: root.viewModel.continueWithPassword()
}
