import QtQuick
import QtQuick.Templates as T
import Korvalent

// Page 0 of the sign-in pager: e-mail, password, "Forgot password?" and "Sign in".
Item {
    id: root

    required property AuthViewModel authViewModel
    readonly property LoginViewModel viewModel: state.viewModel

    objectName: "loginPage"

    LoginState {
        id: state
    }

    // Every new sign-in screen starts with empty fields, though the view model stays,
    // and with the keyboard in the first one.
    Component.onCompleted: {
        Qt.callLater(root.viewModel.clearFields)
        emailField.inputItem.forceActiveFocus()
    }

    // Enter signs in from anywhere on the form; the fields let the key through.
    Keys.onReturnPressed: root.viewModel.login()
    Keys.onEnterPressed: root.viewModel.login()

    FieldFeedView {
        feed: root.viewModel.passwordFeed
        field: passwordField.inputItem
    }

    // Where a script's taller lines leave the card short (Arabic at the window's
    // opening height), the two gaps of the form give up their room first; past that,
    // "Sign in" goes below the form and the page scrolls in the card.
    readonly property real fixedHeight: heading.height + emailField.height + passwordField.height + 8
                                        + forgotButton.height + 8 + signInButton.height + 2 * 16
    readonly property real gap: ControlRules.formGap(24 * Design.sy, scroller.height, fixedHeight, 2)
    readonly property real preferredHeight: fixedHeight + 2 * 24 * Design.sy

    CardFormScroller {
        id: scroller
        objectName: "loginScroller"
        anchors.fill: parent
        contentNeeds: signInButton.y + signInButton.height + 16

        Column {
            id: form
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            spacing: 0

            DefaultText {
                id: heading
                width: parent.width
                text: qsTr("Welcome back")
                style: AppStyles.heading05Bold
            }

            Item {
                width: 1
                height: root.gap
            }

            LabeledInputField {
                id: emailField
                objectName: "emailField"
                width: parent.width
                label: qsTr("Email Address")
                hintText: root.viewModel.emailHint
                text: root.viewModel.email
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                onEdited: typed => root.viewModel.email = typed
            }

            Item {
                width: 1
                height: root.gap
            }

            LabeledInputField {
                id: passwordField
                objectName: "passwordField"
                width: parent.width
                label: qsTr("Password")
                hintText: qsTr("Password")
                filled: true
                hidden: !root.viewModel.passwordVisible
                inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                onEdited: typed => root.viewModel.setPassword(typed)
                suffixIcon: Component {
                    IconButton {
                        objectName: "passwordVisibilityButton"
                        iconSource: root.viewModel.passwordIcon
                        iconSize: 24
                        // Named as every eye button is; its own look and size stay.
                        Accessible.name: ControlRules.eyeButtonName(root.viewModel.passwordVisible, ControlRules.locale)
                        onClicked: root.viewModel.togglePasswordVisible()
                    }
                }
            }

            Item {
                width: 1
                height: 8
            }

            T.AbstractButton {
                id: forgotButton
                objectName: "forgotPasswordButton"
                anchors.right: parent.right
                implicitWidth: forgotLabel.implicitWidth + 8
                implicitHeight: forgotLabel.implicitHeight + 8
                // The label stands inside the button, clear of its focus ring.
                padding: 4
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                Accessible.name: forgotLabel.shownText
                onClicked: root.authViewModel.moveSignIn(1)
                // A focused link follows itself on Enter rather than signing in.
                Keys.onReturnPressed: forgotButton.clicked()
                Keys.onEnterPressed: forgotButton.clicked()

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }

                contentItem: DefaultText {
                    id: forgotLabel
                    text: qsTr("Forgot password?")
                    style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.NoWrap
                    opacity: forgotButton.hovered ? 0.8 : 1
                }

                background: FocusRing {
                    target: forgotButton
                    control: forgotButton
                }
            }
        }

        PrimaryButton {
            id: signInButton
            objectName: "signInButton"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 16
            y: Math.max(scroller.height - height - 16, form.y + form.height + 8)
            buttonWidth: width
            size: ButtonSize.Large
            text: qsTr("Sign in")
            onClicked: root.viewModel.login()
        }
    }
}
