import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Korvalent

// Page 0 of the sign-up pager: the e-mail address with its domain suggestions,
// the terms and "Continue", which asks for the six-digit code.
Item {
    id: root

    required property AuthViewModel authViewModel
    readonly property RegisterViewModel viewModel: AuthFlows.registerViewModel(root.authViewModel, root)

    objectName: "registerPage"

    Component.onCompleted: {
        root.viewModel.openEmailPage()
        emailField.inputItem.forceActiveFocus()
    }

    // Enter continues from anywhere on the form; the field lets the key through
    // after it has hidden its suggestions.
    Keys.onReturnPressed: root.viewModel.continueWithEmail()
    Keys.onEnterPressed: root.viewModel.continueWithEmail()

    FieldFeedView {
        feed: root.viewModel.emailFeed
        field: emailField.inputItem
    }

    Column {
        id: form
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 0

        DefaultText {
            objectName: "registerHeading"
            width: parent.width
            text: qsTr("Enter your email address")
            style: AppStyles.heading05Bold
        }

        Item {
            width: 1
            height: 24 * Design.sy
        }

        LabeledInputField {
            id: emailField
            objectName: "registerEmailField"
            width: parent.width
            label: qsTr("Email address")
            hintText: root.viewModel.emailHint
            text: root.viewModel.email
            errorText: qsTr(root.viewModel.emailError)
            errorBorderColor: MyColors.errorRed500
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            onEdited: typed => root.viewModel.onEmailFieldValueChange(typed)
            onSubmitted: {
                root.viewModel.emailSubmitted()
                emailField.inputItem.focus = false
            }
        }

        Item {
            width: 1
            height: 16 * Design.sy
        }

        Row {
            id: termsRow
            width: parent.width
            spacing: 8

            CheckBox {
                id: termsBox
                objectName: "termsCheckBox"
                anchors.verticalCenter: parent.verticalCenter
                padding: 0
                checked: root.viewModel.termsAccepted
                Accessible.name: termsText.Accessible.name
                onToggled: root.viewModel.setTermsAccepted(termsBox.checked)

                indicator: Rectangle {
                    implicitWidth: 20
                    implicitHeight: 20
                    radius: 4
                    color: termsBox.checked ? MyColors.alternativeViolet600 : "white"
                    border.width: 1
                    border.color: termsBox.checked ? MyColors.alternativeViolet600 : MyColors.neutralGrey500

                    Image {
                        anchors.centerIn: parent
                        visible: termsBox.checked
                        width: 12
                        height: 12
                        source: "qrc:/assets/images/check_icon.svg"
                        sourceSize.width: 24
                        sourceSize.height: 24
                    }
                }

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
            }

            DefaultRichText {
                id: termsText
                objectName: "termsText"
                width: termsRow.width - termsBox.width - termsRow.spacing
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("I have read and accepted")
                text1: qsTr("Privacy Policy")
                text2: qsTr("and")
                text3: qsTr("Terms of Service")
                style1: AppStyles.paragraph03SemiBold.copyWith(MyColors.alternativeViolet600)
                style2: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
                style3: AppStyles.paragraph03SemiBold.copyWith(MyColors.alternativeViolet600)
                // What the user accepts, each open from the keyboard too.
                keyStops: [1, 3]
                onFirstTapped: root.viewModel.openPrivacyPolicy()
                onSecondTapped: root.viewModel.openTermsOfService()
            }
        }
    }

    // Lies over the page just below the field while it shows.
    Rectangle {
        id: suggestions
        objectName: "emailSuggestions"
        x: form.x
        y: form.y + emailField.y + emailField.boxBottom + 4
        z: 2
        width: form.width
        height: suggestionColumn.height
        visible: root.viewModel.suggestionsVisible
        radius: 12
        color: "white"
        border.width: 1
        border.color: MyColors.neutralGrey300
        clip: true

        Column {
            id: suggestionColumn
            width: parent.width

            Repeater {
                model: root.viewModel.emailSuggestions

                delegate: Column {
                    id: entry
                    required property int index
                    required property string modelData
                    width: suggestionColumn.width

                    Rectangle {
                        width: parent.width
                        height: 1
                        visible: entry.index > 0
                        color: MyColors.neutralGrey200
                    }

                    T.AbstractButton {
                        id: suggestionButton
                        objectName: "emailSuggestion" + entry.index
                        width: parent.width
                        implicitHeight: suggestionLabel.implicitHeight + 24
                        leftPadding: 12
                        rightPadding: 12
                        hoverEnabled: true
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: entry.modelData
                        onClicked: root.viewModel.updateEmailControllerValue(entry.modelData)

                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }

                        background: Rectangle {
                            color: suggestionButton.hovered ? MyColors.neutralGrey100 : "transparent"

                            // Inside the row: the list around it clips.
                            FocusRing {
                                target: parent
                                gap: -FocusRingRules.strokeWidth
                                control: suggestionButton
                            }
                        }

                        contentItem: DefaultText {
                            id: suggestionLabel
                            text: entry.modelData
                            capitalizeFirst: false
                            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey900)
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }
        }
    }

    PrimaryButton {
        objectName: "registerContinueButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        buttonWidth: width
        size: ButtonSize.Large
        text: qsTr("Continue")
        onClicked: root.viewModel.continueWithEmail()
    }
}
