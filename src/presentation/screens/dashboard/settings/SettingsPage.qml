import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Korvalent

// The settings page: one scrolling column of the user's settings.
Rectangle {
    id: root

    property string walletType: "centralized"
    readonly property SettingsViewModel viewModel: state.viewModel

    objectName: "settingsPage"
    color: AppTheme.pageBackground

    SettingsState {
        id: state
    }

    DashboardPageHeader {
        id: header
        anchors.top: parent.top
        title: qsTr("Settings")
        hideSearch: true
    }

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            objectName: "settingsColumn"
            x: root.viewModel ? root.viewModel.pageSideMargin : 0
            y: 24
            width: scroller.width - 2 * x
            spacing: 24

            Column {
                width: parent.width
                spacing: 8

                DefaultText {
                    objectName: "settingsGeneralHeading"
                    width: parent.width
                    text: qsTr("General")
                    style: AppStyles.heading05Bold
                }

                DefaultText {
                    objectName: "settingsGeneralText"
                    width: parent.width
                    text: qsTr("Customize your app experience and view important information, such as notification, preferences, legal and about.")
                    style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey600)
                }
            }

            NotificationsSettingsWidget {
                width: parent.width
            }

            PreferencesWidget {
                width: parent.width
                viewModel: root.viewModel
            }

            LegalCard {
                width: parent.width
                onClicked: root.viewModel.openLegal()
            }

            PrivacyWidget {
                width: parent.width
                viewModel: root.viewModel
            }

            SettingsTextLink {
                objectName: "logOutLink"
                // The column places it at its left; the anchor follows the reading side.
                anchors.left: parent.left
                text: qsTr("Log Out")
                textColor: MyColors.neutralGrey900
                onClicked: root.viewModel.logout(root.walletType)
            }

            SettingsTextLink {
                objectName: "closeAccountLink"
                anchors.left: parent.left
                text: qsTr("Close Account")
                textColor: MyColors.errorRed500
                onClicked: root.viewModel.openCloseAccount()
            }
        }
    }
}
