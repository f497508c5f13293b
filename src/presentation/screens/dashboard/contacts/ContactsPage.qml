import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// Page 2 of the dashboard: the beneficiaries, app users above wallet addresses,
// with a search in the header and "Add New Contact".
Rectangle {
    id: root

    readonly property var viewModel: state.viewModel

    objectName: "contactsPage"
    color: AppTheme.pageBackground
    LayoutMirroring.enabled: ControlRules.rightToLeft
    LayoutMirroring.childrenInherit: true

    ContactsState {
        id: state
    }

    Component.onCompleted: root.viewModel.openPage()

    DashboardPageHeader {
        id: header
        anchors.top: parent.top
        title: qsTr("Contacts")
        searchHint: qsTr("Username")
        searchName: qsTr("Search contacts")
        hideSearch: false
        onSearchChanged: text => root.viewModel.searchContacts(text)
    }

    Flickable {
        id: flick
        objectName: "contactsList"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: content.height + 48
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            readonly property real sidePadding: Design.isDesktop ? 50 : Design.isTablet ? 30 : 30 * Design.sx
            x: sidePadding
            y: 24
            width: flick.width - 2 * sidePadding
            spacing: 0

            Item {
                width: parent.width
                height: addButton.height

                PrimaryButton {
                    id: addButton
                    objectName: "addNewContactButton"
                    anchors.right: parent.right
                    size: ButtonSize.Medium
                    buttonWidth: root.viewModel.addButtonWidth(ControlRules.locale)
                    buttonHeight: 50
                    fitsLabel: true
                    text: qsTr("Add New Contact")
                    onClicked: root.viewModel.openAddChoice()
                }
            }

            Item {
                width: 1
                height: 24
            }

            MyContactsWidget {
                width: parent.width
                visible: root.viewModel.showsSections
                viewModel: root.viewModel
            }

            Column {
                objectName: "contactsEmptyState"
                width: parent.width
                visible: !root.viewModel.showsSections
                spacing: 39

                Item {
                    width: 1
                    height: 220 * Design.sy - parent.spacing
                }

                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    source: "qrc:/assets/images/no-contacts-image.png"
                    width: Math.min(348, parent.width)
                    height: width * 341 / 348
                    sourceSize.width: 696
                    fillMode: Image.PreserveAspectFit
                }

                DefaultText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, parent.width)
                    text: qsTr("You don’t have any contacts yet.")
                    style: AppStyles.paragraph01
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }
}
