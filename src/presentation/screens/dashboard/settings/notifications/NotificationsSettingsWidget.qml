import QtQuick
import Korvalent

// The notification card: four switches that show what the backend holds.
Rectangle {
    id: root

    objectName: "notificationsSettingsWidget"
    implicitHeight: content.implicitHeight + 32
    radius: 12
    color: "white"
    border.width: 1
    border.color: MyColors.neutralGrey300

    NotificationsViewModel {
        id: viewModel
    }

    Column {
        id: content
        x: 16
        y: 16
        width: root.width - 32
        spacing: 8

        DefaultText {
            width: parent.width
            text: qsTr("Notifications")
            style: AppStyles.paragraph02SemiBold
        }

        DefaultText {
            width: parent.width
            text: qsTr("Control how and when you receive notifications from the app.")
            style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey600)
        }

        Repeater {
            model: viewModel.rows
            delegate: Column {
                id: row

                required property int index
                required property string title
                required property string description
                required property bool on
                required property int rowId

                width: content.width
                spacing: 4

                Rectangle {
                    width: parent.width
                    height: 1
                    color: MyColors.neutralGrey200
                }

                Item {
                    width: parent.width
                    height: Math.max(label.implicitHeight, toggle.implicitHeight) + 8

                    DefaultText {
                        id: label
                        anchors.left: parent.left
                        anchors.right: toggle.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr(row.title)
                        style: AppStyles.paragraph03SemiBold
                    }

                    SettingsSwitch {
                        id: toggle
                        objectName: "notificationSwitch" + row.rowId
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        on: row.on
                        Accessible.name: label.shownText
                        onFlipRequested: value => viewModel.enableDisableNotification(value, row.rowId)
                    }
                }

                DefaultText {
                    width: parent.width
                    visible: row.description.length > 0
                    text: qsTr(row.description)
                    style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey600)
                }
            }
        }
    }
}
