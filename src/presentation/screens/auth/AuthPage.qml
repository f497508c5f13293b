import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// Sign in and sign up: one card with two tabs, each holding a pager whose pages
// move as their steps succeed. The screen owns its AuthViewModel.
FramedPage {
    id: root

    objectName: "authPage"
    cardHeight: tabs.height + divider.height + box.height

    AuthViewModel {
        id: auth
    }

    // A plain row rather than a TabBar: the TabBar's list view loses its tabs when
    // the reading direction changes while the screen is open.
    Item {
        id: tabs

        property int currentIndex: 0
        // Each tab takes its label and room beside it, and the two share what is
        // left: a long label (Russian "Sign Up") keeps clear of the card's edge.
        readonly property real labelRoom: 24
        readonly property real firstNeeds: firstLabel.advanceWidth + 2 * labelRoom
        readonly property real secondNeeds: secondLabel.advanceWidth + 2 * labelRoom
        readonly property real firstWidth: {
            const spare = tabRow.width - firstNeeds - secondNeeds
            return spare >= 0 ? firstNeeds + spare / 2 : tabRow.width * firstNeeds / (firstNeeds + secondNeeds)
        }

        objectName: "authTabs"
        width: parent.width
        height: tabRow.height + 2 * 12 * Design.sy
        Accessible.role: Accessible.PageTabList

        TextMetrics {
            id: firstLabel
            font: AppStyles.subheadingSemiBold.font
            text: qsTr("Sign in")
        }

        TextMetrics {
            id: secondLabel
            font: AppStyles.subheadingSemiBold.font
            text: qsTr("Sign Up")
        }

        Row {
            id: tabRow
            y: 12 * Design.sy
            width: parent.width

            Repeater {
                model: [qsTr("Sign in"), qsTr("Sign Up")]

                delegate: TabButton {
                    id: tab
                    required property int index
                    required property string modelData

                    objectName: tab.index === 0 ? "signInTab" : "signUpTab"
                    width: tab.index === 0 ? tabs.firstWidth : tabRow.width - tabs.firstWidth
                    leftPadding: tabs.labelRoom / 2
                    rightPadding: tabs.labelRoom / 2
                    topPadding: 12 * Design.sy
                    bottomPadding: 12 * Design.sy
                    checkable: false
                    checked: tabs.currentIndex === tab.index
                    Accessible.role: Accessible.PageTab
                    Accessible.name: tab.modelData
                    onClicked: tabs.currentIndex = tab.index
                    background: FocusRing {
                        target: tab
                        cornerRadius: 8
                        gap: -2
                        control: tab
                    }

                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }

                    contentItem: DefaultText {
                        text: tab.modelData
                        style: AppStyles.subheadingSemiBold.copyWith(tab.checked ? AppTheme.primary
                                                                                 : MyColors.neutralGrey700)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }

    Rectangle {
        id: divider
        anchors.top: tabs.bottom
        width: parent.width
        height: 1
        color: MyColors.neutralGrey200
    }

    Item {
        id: box
        objectName: "authTabViews"
        anchors.top: divider.bottom
        width: parent.width
        height: Math.max(FramedPageLayout.cardHeight,
                         Math.min(tabs.currentIndex === 0 ? signInPager.preferredHeight : signUpPager.preferredHeight,
                                  root.cardRoom - tabs.height - divider.height))
        clip: true

        AuthPager {
            id: signInPager
            objectName: "signInPager"
            width: box.width
            height: box.height
            x: (tabs.currentIndex === 0 ? 0 : -box.width) * (LayoutMirroring.enabled ? -1 : 1)
            shown: tabs.currentIndex === 0
            controller: auth.signInPager
            pages: [loginPage, resetPasswordPage, resetCodePage, forgetPasswordPage]
        }

        AuthPager {
            id: signUpPager
            objectName: "signUpPager"
            width: box.width
            height: box.height
            x: (tabs.currentIndex === 1 ? 0 : box.width) * (LayoutMirroring.enabled ? -1 : 1)
            shown: tabs.currentIndex === 1
            controller: auth.signUpPager
            pages: [registerPage, signUpCodePage, createPasswordPage, createPasscodePage, repeatPasscodePage,
                claimUsernamePage, signupSuccessPage]
        }
    }

    Component {
        id: loginPage
        LoginPage {
            authViewModel: auth
        }
    }

    Component {
        id: resetPasswordPage
        ResetPasswordPage {
            authViewModel: auth
        }
    }

    Component {
        id: resetCodePage
        EmailVerifyingPage {
            authViewModel: auth
            purpose: OtpLoginType.Forget
        }
    }

    Component {
        id: forgetPasswordPage
        ForgetPasswordPage {
            authViewModel: auth
        }
    }

    Component {
        id: registerPage
        RegisterPage {
            authViewModel: auth
        }
    }

    Component {
        id: signUpCodePage
        EmailVerifyingPage {
            authViewModel: auth
            purpose: OtpLoginType.Register
        }
    }

    Component {
        id: createPasswordPage
        CreatePasswordPage {
            authViewModel: auth
        }
    }

    Component {
        id: createPasscodePage
        CreatePasscodePage {
            authViewModel: auth
        }
    }

    Component {
        id: repeatPasscodePage
        RepeatPasscodePage {
            authViewModel: auth
        }
    }

    Component {
        id: claimUsernamePage
        ClaimUsernamePage {
            mode: "create"
            authViewModel: auth
        }
    }

    Component {
        id: signupSuccessPage
        SignupSuccessPage {}
    }
}
