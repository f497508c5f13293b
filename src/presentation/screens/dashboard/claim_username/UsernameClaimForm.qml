import QtQuick
import QtQuick.Templates as T
import Korvalent

// The one user-name claim page: the sign-up's claim, the change of the user name
// from personal information and the lock screen's missing-user-name page all
// show it, each with its own view model (`claim`), which keeps every rule.
Item {
    id: root

    // UsernameClaimViewModel or the lock screen's ClaimUsernameViewModel.
    required property QtObject claim
    property bool focusOnOpen: false

    implicitHeight: content.implicitHeight + buttons.implicitHeight + 48

    Component.onCompleted: if (root.focusOnOpen) nameInput.forceActiveFocus()

    FieldFeedView {
        feed: root.claim.usernameFeed
        field: nameInput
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
            text: root.claim.createMode ? qsTr("Create Username") : qsTr("Update Username")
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
                    text: root.claim.username
                    font: AppStyles.paragraph02SemiBold.font
                    color: AppTheme.textColor
                    selectByMouse: true
                    selectionColor: MyColors.alternativeViolet400
                    selectedTextColor: AppTheme.textColor
                    clip: true
                    activeFocusOnTab: true
                    // The field draws no cursor.
                    cursorDelegate: Item {
                        width: 0
                    }
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    Accessible.role: Accessible.EditableText
                    Accessible.name: qsTr("Username")
                    onTextEdited: root.claim.usernameEdited(nameInput.text, nameInput.cursorPosition)
                    onAccepted: root.claim.claimTapped()
                }

                DefaultText {
                    id: suffix
                    objectName: "usernameSuffix"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.claim.suffixText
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
            Accessible.role: Accessible.StaticText
            Accessible.name: shownText
            x: 8 * Design.sx
            width: parent.width - 16 * Design.sx
            text: root.claim.availabilityText
            style: AppStyles.paragraph03.copyWith(root.claim.availabilityColor)
        }

        Row {
            objectName: "suggestionsRow"
            visible: !root.claim.usernameIsEmpty
            height: root.claim.suggestions.length > 0 ? 40 : 1
            spacing: 3 * Design.sx

            Row {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.claim.suggestions.length > 0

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
                    model: root.claim.suggestions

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
                            onClicked: root.claim.suggestionTapped(suggestionEntry.modelData)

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
                                control: suggestionLink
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
            text: root.claim.createMode ? qsTr("Create Username") : qsTr("Update Username")
            onClicked: root.claim.claimTapped()
        }

        OutlineButton {
            objectName: "claimUsernameCancelButton"
            visible: !root.claim.createMode
            width: parent.width
            buttonWidth: width
            borderColor: MyColors.alternativeViolet600
            textColor: MyColors.alternativeViolet600
            text: qsTr("Cancel")
            onClicked: root.claim.cancel()
        }
    }
}
