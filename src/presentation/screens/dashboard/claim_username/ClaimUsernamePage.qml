import QtQuick
import QtQuick.Templates as T
import Korvalent

// The user-name claim: page 5 of the sign-up pager in the mode "create", the
// body of the change dialog of personal information in the mode "update".
Item {
    id: root

    property string mode: "create"
    property AuthViewModel authViewModel
    // The dialog that closes after a claim in the mode "update".
    property int dialogHandle: 0
    readonly property alias viewModel: claim

    objectName: "claimUsernamePage"
    implicitHeight: content.implicitHeight + buttons.implicitHeight + 48

    UsernameClaimViewModel {
        id: claim
        mode: root.mode
        authViewModel: root.authViewModel
        dialogHandle: root.dialogHandle
    }

    Connections {
        target: claim
        function onUsernameReplaced(text, caretPosition) {
            nameInput.text = text
            nameInput.cursorPosition = caretPosition
        }
    }

    Column {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 0

        DefaultText {
            objectName: "claimUsernameTitle"
            width: parent.width
            text: claim.createMode ? qsTr("Create Username") : qsTr("Update Username")
            style: AppStyles.heading05Bold
        }

        Item {
            width: 1
            height: 8
        }

        DefaultText {
            width: parent.width
            text: qsTr("Your korvalent username enables seamless peer-to-peer payments.")
            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
        }

        Item {
            width: 1
            height: 24 * Design.sy
        }

        Rectangle {
            id: nameBox
            objectName: "usernameBox"
            width: parent.width
            height: 56
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: MyColors.neutralGrey500

            TapHandler {
                onTapped: nameInput.forceActiveFocus()
            }

            Row {
                id: nameRow
                anchors.verticalCenter: parent.verticalCenter
                // A user name and its suffix read left to right in every language;
                // right to left the pair stands at the start of the box, on the right.
                LayoutMirroring.enabled: false
                x: ControlRules.rightToLeft ? parent.width - 12 - nameRow.width : 12
                width: Math.min(nameInput.width + suffix.implicitWidth, parent.width - 28)
                spacing: 0

                TextInput {
                    id: nameInput
                    objectName: "usernameInput"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(nameInput.contentWidth + 1, Design.windowWidth * 0.64, nameBox.width - 28 - suffix.implicitWidth)
                    text: claim.username
                    font: AppStyles.paragraph02SemiBold.font
                    color: AppTheme.textColor
                    selectByMouse: true
                    selectionColor: MyColors.alternativeViolet400
                    selectedTextColor: AppTheme.textColor
                    clip: true
                    // The field draws no cursor.
                    cursorDelegate: Item {
                        width: 0
                    }
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    Accessible.role: Accessible.EditableText
                    Accessible.name: claim.createMode ? qsTr("Create Username") : qsTr("Update Username")
                    onTextEdited: claim.usernameEdited(nameInput.text, nameInput.cursorPosition)
                    onAccepted: nameInput.focus = false
                }

                DefaultText {
                    id: suffix
                    objectName: "usernameSuffix"
                    anchors.verticalCenter: parent.verticalCenter
                    text: claim.suffixText
                    capitalizeFirst: false
                    wrapMode: Text.NoWrap
                    style: AppStyles.paragraph02.copyWith(MyColors.neutralGrey700)
                }
            }

            TapOutsideUnfocus {
                target: nameInput
            }
        }

        Item {
            width: 1
            height: 2
        }

        DefaultText {
            objectName: "availabilityText"
            x: 8 * Design.sx
            width: parent.width - 16 * Design.sx
            text: claim.availabilityText
            style: AppStyles.paragraph03.copyWith(claim.availabilityColor)
        }

        Row {
            objectName: "suggestionsRow"
            visible: !claim.usernameIsEmpty
            height: claim.suggestions.length > 0 ? 40 : 1
            spacing: 3 * Design.sx

            Row {
                anchors.verticalCenter: parent.verticalCenter
                visible: claim.suggestions.length > 0

                DefaultText {
                    text: qsTr("Suggestions")
                    style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
                    wrapMode: Text.NoWrap
                }

                DefaultText {
                    text: ":"
                    style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
                    wrapMode: Text.NoWrap
                }
            }

            Row {
                anchors.verticalCenter: parent.verticalCenter

                Repeater {
                    model: claim.suggestions

                    delegate: Row {
                        id: suggestionEntry
                        required property int index
                        required property string modelData
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined

                        DefaultText {
                            visible: suggestionEntry.index > 0
                            text: ", "
                            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
                            wrapMode: Text.NoWrap
                        }

                        T.AbstractButton {
                            id: suggestionLink
                            objectName: "usernameSuggestion" + suggestionEntry.index
                            implicitWidth: suggestionLabel.implicitWidth
                            implicitHeight: suggestionLabel.implicitHeight
                            focusPolicy: Qt.StrongFocus
                            hoverEnabled: true
                            Accessible.name: suggestionEntry.modelData
                            onClicked: claim.suggestionTapped(suggestionEntry.modelData)

                            HoverHandler {
                                cursorShape: Qt.PointingHandCursor
                            }

                            contentItem: DefaultText {
                                id: suggestionLabel
                                text: suggestionEntry.modelData
                                capitalizeFirst: false
                                wrapMode: Text.NoWrap
                                style: AppStyles.paragraph03SemiBold.copyWith(MyColors.primaryPurple600)
                                opacity: suggestionLink.hovered ? 0.8 : 1
                            }

                            background: FocusRing {
                                target: suggestionLink
                                shown: suggestionLink.visualFocus
                            }
                        }
                    }
                }
            }
        }
    }

    Column {
        id: buttons
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 10

        PrimaryButton {
            objectName: "claimUsernameButton"
            width: parent.width
            buttonWidth: width
            size: ButtonSize.Large
            text: claim.createMode ? qsTr("Create Username") : qsTr("Update Username")
            onClicked: claim.claimTapped()
        }

        OutlineButton {
            objectName: "claimUsernameCancelButton"
            visible: !claim.createMode
            width: parent.width
            buttonWidth: width
            borderColor: MyColors.alternativeViolet600
            textColor: MyColors.alternativeViolet600
            text: qsTr("Cancel")
            onClicked: claim.cancel()
        }
    }
}
