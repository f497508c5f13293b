import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Korvalent

// The header at the top of every dashboard page: menu button (below desktop
// size), title, optional search box and the user's avatar, over a divider.
// The page connects `menuRequested` to its drawer and `avatarClicked` to the
// personal-information dialog.
Item {
    id: root

    property string title
    property string searchHint
    // What a screen reader calls the search field: what it searches, where the
    // hint shows only an example of what to type.
    property string searchName: root.searchHint
    property alias searchText: searchField.text
    property bool hideSearch: false
    // Read from the session once, when the header is built.
    property string userName: ControlRules.heldUserName

    signal searchChanged(string text)
    signal menuRequested()
    signal avatarClicked()

    objectName: "mainHeaderBar"
    implicitWidth: Design.windowWidth
    implicitHeight: bar.implicitHeight + 2 * ControlRules.headerVerticalPadding + divider.height

    RowLayout {
        id: bar
        objectName: "headerRow"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: ControlRules.headerHorizontalPadding
        anchors.rightMargin: ControlRules.headerHorizontalPadding
        y: ControlRules.headerVerticalPadding
        spacing: 0
        LayoutMirroring.enabled: ControlRules.rightToLeft
        LayoutMirroring.childrenInherit: true

        IconButton {
            id: menuButton
            objectName: "headerMenuButton"
            visible: ControlRules.headerShowsMenuButton
            iconSource: "qrc:/assets/images/menu_icon.svg"
            iconSize: 35
            Accessible.name: qsTr("Menu")
            onClicked: root.menuRequested()
        }

        // The button's focus ring stands outside it: the title keeps clear of the
        // ring, also where a script's first mark reaches before its letter (Hindi).
        Item {
            visible: menuButton.visible
            implicitWidth: FocusRingRules.gap + FocusRingRules.strokeWidth + 6
            implicitHeight: 1
        }

        DefaultText {
            id: titleText
            objectName: "headerTitle"
            Layout.alignment: Qt.AlignVCenter
            text: root.title
            style: AppStyles.heading05Bold
            wrapMode: Text.NoWrap
        }

        Item {
            Layout.fillWidth: true
        }

        Rectangle {
            id: searchBox
            objectName: "headerSearchBox"
            visible: !root.hideSearch
            Layout.preferredWidth: ControlRules.searchBoxWidth
            Layout.preferredHeight: 44
            Layout.alignment: Qt.AlignVCenter
            radius: 42
            color: "transparent"
            border.width: 1
            border.color: MyColors.neutralGrey300

            // A click anywhere on the pill goes into its field.
            TapHandler {
                onTapped: searchField.forceActiveFocus(Qt.MouseFocusReason)
            }

            Row {
                anchors.centerIn: parent
                height: parent.height
                width: Math.min(implicitWidth, searchBox.width - 24)

                Item {
                    width: 30
                    height: parent.height
                    Image {
                        // At the outer side of its box, the gap towards the hint,
                        // in either reading direction.
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        height: 20
                        width: 20
                        sourceSize.width: 40
                        sourceSize.height: 40
                        source: "qrc:/assets/images/search_icon.svg"
                    }
                }

                TextField {
                    id: searchField
                    objectName: "headerSearchField"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(searchBox.width - 54, (text.length > 0 ? contentWidth : hintMetrics.advanceWidth) + 4)
                    padding: 0
                    font: AppStyles.paragraph03.font
                    color: MyColors.neutralGrey700
                    placeholderText: root.searchHint
                    placeholderTextColor: MyColors.neutralGrey700
                    verticalAlignment: TextInput.AlignVCenter
                    selectByMouse: true
                    selectionColor: MyColors.alternativeViolet400
                    cursorDelegate: Caret {}
                    background: null
                    Accessible.name: root.searchName
                    Accessible.searchEdit: true
                    onTextEdited: root.searchChanged(searchField.text)

                    TextMetrics {
                        id: hintMetrics
                        font: searchField.font
                        text: root.searchHint
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
        }

        // The margins are given for the physical sides, so they are set outside
        // the mirrored row.
        Item {
            id: avatarSlot
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: ControlRules.avatarLeftMargin + 40 + ControlRules.avatarRightMargin
            implicitHeight: 40
            LayoutMirroring.enabled: false

            Rectangle {
                id: avatar
                objectName: "headerAvatar"
                x: ControlRules.avatarLeftMargin
                width: 40
                height: 40
                radius: 20
                color: MyColors.alternativeViolet500
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Personal Information")
                Accessible.onPressAction: root.avatarClicked()
                activeFocusOnTab: true
                Keys.onReturnPressed: root.avatarClicked()
                Keys.onEnterPressed: root.avatarClicked()
                Keys.onSpacePressed: root.avatarClicked()

                FocusRing {
                    target: avatar
                    cornerRadius: avatar.radius
                    control: avatar
                }

                Text {
                    objectName: "headerAvatarInitial"
                    anchors.centerIn: parent
                    text: TextHelper.initialOf(root.userName)
                    textFormat: Text.PlainText
                    font: AppStyles.heading05Bold.font
                    color: "white"
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.avatarClicked()
                }
            }
        }
    }

    Rectangle {
        id: divider
        objectName: "headerDivider"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: MyColors.neutralGrey300
    }
}
