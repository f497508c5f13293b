import QtQuick
import Korvalent

Rectangle {
    id: root

    objectName: "homePage"
    color: AppTheme.pageBackground

    DashboardPageHeader {
        id: header
        anchors.top: parent.top
        title: qsTr("Dashboard")
    }
}
