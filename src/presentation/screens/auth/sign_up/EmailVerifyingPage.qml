import QtQuick
import QtQuick.Templates as T
import Korvalent

// The six-digit e-mail code: page 1 of the sign-up pager (purpose Register) and
// page 2 of the sign-in pager during a password reset (purpose Forget).
Item {
    id: root

    required property AuthViewModel authViewModel
    required property int purpose
    readonly property EmailCodeViewModel viewModel: AuthFlows.codeViewModel(root.purpose, root.authViewModel, root)

    objectName: "emailVerifyingPage"

    Component.onCompleted: root.viewModel.openCodePage()

    VerifyingCountdown {
        id: countdown
        purpose: root.purpose
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 0

        DefaultText {
            objectName: "emailVerifyingHeading"
            width: parent.width
            text: qsTr("Email Verification")
            style: AppStyles.heading05Bold
        }

        Item {
            width: 1
            height: 8
        }

        DefaultText {
            objectName: "emailVerifyingSentence"
            width: parent.width
            text: root.viewModel.codeSentence
            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
        }

        Item {
            width: 1
            height: 32 * Design.sy
        }

        PinFields {
            id: codeField
            objectName: "emailCodeField"
            anchors.horizontalCenter: parent.horizontalCenter
            controller: root.viewModel.emailOtpController
            error: root.viewModel.otpError
            onTapped: root.viewModel.clearOtpError()
        }

        Item {
            width: 1
            height: 16 * Design.sy
        }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            height: Math.max(timeLabel.implicitHeight, resendLink.implicitHeight)

            DefaultText {
                id: timeLabel
                objectName: "resendCountdownText"
                width: parent.width
                visible: !countdown.linkShown
                text: countdown.label
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
                horizontalAlignment: Text.AlignHCenter
            }

            T.AbstractButton {
                id: resendLink
                objectName: "resendCodeButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: countdown.linkShown
                implicitWidth: linkLabel.implicitWidth + 8
                implicitHeight: linkLabel.implicitHeight + 8
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                Accessible.name: linkLabel.shownText
                // The code goes on being typed into the cells, not into the link
                // that vanishes as the countdown starts again.
                onClicked: {
                    countdown.resend()
                    codeField.inputItem.forceActiveFocus()
                }
                Keys.onReturnPressed: resendLink.clicked()
                Keys.onEnterPressed: resendLink.clicked()

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }

                contentItem: DefaultText {
                    id: linkLabel
                    text: countdown.label
                    style: AppStyles.paragraph03SemiBold.copyWith(AppTheme.primary)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.NoWrap
                    opacity: resendLink.hovered ? 0.8 : 1
                }

                background: FocusRing {
                    target: resendLink
                    control: resendLink
                }
            }
        }
    }

    OutlineButton {
        objectName: "codeGoBackButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        buttonWidth: width
        borderColor: MyColors.alternativeViolet600
        textColor: MyColors.alternativeViolet600
        text: qsTr("Go Back")
        onClicked: root.viewModel.goBackFromCode()
    }
}
