import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Korvalent

// Creates the user name of an account that has none.
FramedPage {
    id: root

    readonly property var viewModel: state.viewModel

    objectName: "userForgetUsernamePage"
    cardHeight: FramedPageLayout.cardHeight

    UserForgetUsernameState {
        id: state
    }

    TapOutsideUnfocus {
        target: nameField
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 24
        anchors.bottomMargin: 24

        Column {
            width: parent.width

            DefaultText {
                width: parent.width
                text: qsTr("Create Username")
                style: AppStyles.heading05Bold
            }

            DefaultText {
                width: parent.width
                text: qsTr("Your korvalent username enables seamless peer-to-peer payments.")
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
            }

            Item {
                width: 1
                height: 16
            }

            Rectangle {
                id: nameBox
                objectName: "usernameBox"
                width: parent.width
                height: nameField.implicitHeight
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: MyColors.neutralGrey500

                TapHandler {
                    onTapped: nameField.forceActiveFocus()
                }

                // A user name is Latin letters, digits and underscores and reads, with
                // its suffix, left to right in every language.
                Row {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true

                    TextField {
                        id: nameField
                        objectName: "usernameField"
                        readonly property real widest: Math.min(0.64 * Design.windowWidth,
                                                                nameBox.width - 28 - suffix.width)
                        width: Math.max(4, Math.min(contentWidth + 2, widest))
                        leftPadding: 0
                        rightPadding: 0
                        topPadding: 16
                        bottomPadding: 16
                        text: root.viewModel.userName
                        font: AppStyles.paragraph02SemiBold.font
                        color: AppTheme.textColor
                        background: null
                        cursorDelegate: Item {}
                        selectByMouse: true
                        selectionColor: MyColors.alternativeViolet400
                        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhPreferLowercase
                        Accessible.name: qsTr("Username")
                        Component.onCompleted: forceActiveFocus()
                        onTextEdited: root.viewModel.setUserName(text)
                        onAccepted: root.viewModel.createUsername()
                    }

                    DefaultText {
                        id: suffix
                        objectName: "usernameSuffix"
                        // Same size as the typed name, so centring keeps one baseline.
                        anchors.verticalCenter: nameField.verticalCenter
                        text: root.viewModel.suffixText
                        style: AppStyles.paragraph02.copyWith(MyColors.neutralGrey700)
                        capitalizeFirst: false
                        wrapMode: Text.NoWrap
                        textDirection: Qt.LeftToRight
                    }
                }
            }

            Item {
                width: 1
                height: 2
            }

            DefaultText {
                objectName: "usernameAvailability"
                x: 8 * Design.sx
                width: parent.width - 16 * Design.sx
                text: root.viewModel.availabilityText
                style: AppStyles.paragraph03.copyWith(root.viewModel.availabilityColor)
                capitalizeFirst: false
            }

            Row {
                objectName: "usernameSuggestions"
                width: parent.width
                height: root.viewModel.suggestions.length > 0 ? 40 : 1
                visible: !root.viewModel.emptyField
                spacing: 3 * Design.sx

                DefaultText {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.viewModel.suggestions.length > 0
                    text: root.viewModel.suggestionsLabel
                    style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
                    wrapMode: Text.NoWrap
                }

                ListView {
                    width: parent.width - x
                    height: parent.height
                    orientation: ListView.Horizontal
                    interactive: contentWidth > width
                    clip: true
                    model: root.viewModel.suggestions

                    delegate: Row {
                        id: entry
                        required property int index
                        required property string modelData
                        height: ListView.view.height

                        T.AbstractButton {
                            id: suggestion
                            objectName: "usernameSuggestion" + entry.index
                            anchors.verticalCenter: parent.verticalCenter
                            implicitWidth: suggestionLabel.implicitWidth
                            implicitHeight: suggestionLabel.implicitHeight + 8
                            hoverEnabled: true
                            focusPolicy: Qt.StrongFocus
                            Accessible.name: entry.modelData
                            onClicked: root.viewModel.chooseSuggestion(entry.modelData)

                            HoverHandler {
                                cursorShape: Qt.PointingHandCursor
                            }

                            contentItem: DefaultText {
                                id: suggestionLabel
                                text: entry.modelData
                                style: AppStyles.paragraph03SemiBold.copyWith(MyColors.primaryPurple600)
                                capitalizeFirst: false
                                wrapMode: Text.NoWrap
                                textDirection: Qt.LeftToRight
                            }

                            background: FocusRing {
                                target: suggestion
                                shown: suggestion.visualFocus
                            }
                        }

                        DefaultText {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: entry.index < entry.ListView.view.count - 1
                            text: ", "
                            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
                            capitalizeFirst: false
                            wrapMode: Text.NoWrap
                        }
                    }
                }
            }
        }

        PrimaryButton {
            objectName: "createUsernameButton"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            buttonWidth: width
            size: ButtonSize.Large
            text: qsTr("Create Username")
            onClicked: root.viewModel.createUsername()
        }
    }
}
