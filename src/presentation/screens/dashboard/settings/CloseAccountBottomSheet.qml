import QtQuick
import Korvalent

// The warning dialog through which the user closes the account: the account
// password, then the request. The text reaches the view model by explicit
// calls only.
SettingsCard {
    id: root

    property int dialogHandle: -1
    readonly property SettingsViewModel viewModel: state.viewModel

    objectName: "closeAccountBottomSheet"
    contentSpacing: 12
    Accessible.name: titleText.shownText

    SettingsState {
        id: state
    }

    Component.onCompleted: {
        if (root.viewModel)
            root.viewModel.closeAccountOpened(root.dialogHandle)
        passwordField.inputItem.forceActiveFocus()
    }

    Keys.onReturnPressed: root.viewModel.agreeToCloseAccount()
    Keys.onEnterPressed: root.viewModel.agreeToCloseAccount()

    DefaultText {
        id: titleText
        objectName: "closeAccountTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Are you sure?")
        style: AppStyles.heading05Bold
    }

    Rectangle {
        width: parent.width
        height: 1
        color: MyColors.neutralGrey300
    }

    DefaultRichText {
        objectName: "closeAccountWarning"
        width: parent.width
        baseStyle: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
        text: qsTr("Please be aware that your account")
        text1: qsTr("will be closed in 30 days")
        style1: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey900)
        text2: qsTr("and this action cannot be undone.")
        style2: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
    }

    DefaultText {
        width: parent.width
        text: qsTr("If you have a korvalent, it’s crucial to transfer all your assets to an external wallet before closing your account.")
        style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
    }

    DefaultText {
        width: parent.width
        text: qsTr("Once your account is closed, we won’t be able to recover these assets. By deciding to close your account, you accept that korvalent won’t be held responsible for any losses due to non-transfer of your assets to an external wallet.")
        style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
    }

    DefaultText {
        width: parent.width
        text: qsTr("Please confirm you want to delete your account by typing your password:")
        style: AppStyles.paragraph03SemiBold
    }

    LabeledInputField {
        id: passwordField
        objectName: "closeAccountPasswordField"
        width: parent.width
        hintText: qsTr("Password")
        hidden: root.viewModel ? !root.viewModel.showDeletePassword : true
        inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        Accessible.name: qsTr("Password")
        onEdited: typed => root.viewModel.deletePasswordEdited(typed)
        suffixIcon: Component {
            EyeButton {
                objectName: "closeAccountPasswordEye"
                source: root.viewModel ? root.viewModel.deletePasswordIcon : ""
                textShown: root.viewModel ? root.viewModel.showDeletePassword : false
                onClicked: root.viewModel.toggleShowDeletePassword()
            }
        }
    }

    PrimaryButton {
        objectName: "closeAccountAgreeButton"
        width: parent.width
        buttonWidth: parent.width
        size: ButtonSize.Large
        fillColor: MyColors.errorRed500
        text: qsTr("I agree - Close account")
        onClicked: root.viewModel.agreeToCloseAccount()
    }

    SecondaryButton {
        objectName: "closeAccountCancelButton"
        width: parent.width
        buttonWidth: parent.width
        size: ButtonSize.Large
        text: qsTr("Cancel")
        onClicked: AppRouter.closeDialog(root.dialogHandle)
    }
}
