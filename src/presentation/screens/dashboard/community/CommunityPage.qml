import QtQuick
import Korvalent

Rectangle {
    id: root

    objectName: "communityPage"
    color: AppTheme.pageBackground

    DashboardPageHeader {
        id: header
        anchors.top: parent.top
        title: qsTr("Community")
    }
}
