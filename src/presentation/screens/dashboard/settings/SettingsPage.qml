import QtQuick
import Korvalent

Rectangle {
    id: root

    property string walletType: "centralized"

    objectName: "settingsPage"
    color: AppTheme.pageBackground

    DashboardPageHeader {
        id: header
        anchors.top: parent.top
        title: qsTr("Settings")
    }
}
