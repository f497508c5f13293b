import QtQuick
import Korvalent

// The layout both new-password pages share: heading, two hidden fields with
// their eyes, the rule sentence and "Continue". The fields' texts go to the form
// by explicit calls only.
Item {
    id: root

    property string heading
    property PasswordForm form
    // Tells apart the fields of the two pages that may share a window.
    property string namePrefix: "password"

    signal continueClicked()

    Component.onCompleted: {
        root.form.open()
        passwordField.inputItem.forceActiveFocus()
    }

    // Enter continues from either field (the fields let the key through) or a
    // focused eye.
    Keys.onReturnPressed: root.continueClicked()
    Keys.onEnterPressed: root.continueClicked()

    // Where a script's taller lines leave the card short (Arabic at the window's
    // opening height), the form's gaps give up their room first; past that, the
    // form scrolls in the card above "Continue", which stays in sight.
    readonly property real fixedHeight: heading.height + 8 + subheading.height + passwordField.height
                                        + confirmField.height + rules.height + 8 + continueButton.height + 2 * 16
    readonly property real preferredHeight: fixedHeight + (16 + 2 * 12) * Design.sy
    readonly property real wideGap: ControlRules.formGap(16 * Design.sy, root.height, root.fixedHeight, 3)
    readonly property real narrowGap: ControlRules.formGap(12 * Design.sy, root.height, root.fixedHeight, 3)

    CardFormScroller {
        id: scroller
        objectName: root.namePrefix + "Scroller"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: continueButton.top
        anchors.bottomMargin: 8
        contentNeeds: column.y + column.height + 8

        Column {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            spacing: 0

            DefaultText {
                id: heading
                objectName: root.namePrefix + "Heading"
                width: parent.width
                text: root.heading
                style: AppStyles.heading05Bold
            }

            Item {
                width: 1
                height: 8
            }

            DefaultText {
                id: subheading
                width: parent.width
                text: qsTr("Create a strong password to keep your account secure.")
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
            }

            Item {
                width: 1
                height: root.wideGap
            }

            LabeledInputField {
                id: passwordField
                objectName: root.namePrefix + "NewField"
                width: parent.width
                label: qsTr("Password")
                hidden: root.form.passwordObscure
                borderColor: root.form.confirmPasswordError ? MyColors.errorRed500 : MyColors.neutralGrey500
                errorBorderColor: passwordField.borderColor
                inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                onEdited: typed => root.form.passwordEdited(typed)
                suffixIcon: Component {
                    EyeButton {
                        objectName: root.namePrefix + "NewEye"
                        source: root.form.passwordIcon
                        textShown: !root.form.passwordObscure
                        onClicked: root.form.togglePasswordObscure()
                    }
                }
            }

            Item {
                width: 1
                height: root.narrowGap
            }

            LabeledInputField {
                id: confirmField
                objectName: root.namePrefix + "ConfirmField"
                width: parent.width
                label: qsTr("Confirm Password")
                hidden: root.form.confirmPasswordObscure
                borderColor: passwordField.borderColor
                errorBorderColor: passwordField.borderColor
                inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                onEdited: typed => root.form.confirmPasswordEdited(typed)
                suffixIcon: Component {
                    EyeButton {
                        objectName: root.namePrefix + "ConfirmEye"
                        source: root.form.confirmPasswordIcon
                        textShown: !root.form.confirmPasswordObscure
                        onClicked: root.form.toggleConfirmPasswordObscure()
                    }
                }
            }

            Item {
                width: 1
                height: root.narrowGap
            }

            Text {
                id: rules
                objectName: root.namePrefix + "Rules"
                width: parent.width
                // Built in C++ from catalogue texts, each escaped.
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                text: root.form.rulesSentence
                Accessible.role: Accessible.StaticText
                Accessible.name: root.form.rulesText
            }
        }
    }

    PrimaryButton {
        id: continueButton
        objectName: root.namePrefix + "ContinueButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        buttonWidth: width
        size: ButtonSize.Large
        text: qsTr("Continue")
        onClicked: root.continueClicked()
    }
}
