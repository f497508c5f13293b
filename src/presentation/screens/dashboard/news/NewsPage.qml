import QtQuick
import Korvalent

Rectangle {
    id: root

    objectName: "newsPage"
    color: AppTheme.pageBackground

    DashboardPageHeader {
        id: header
        anchors.top: parent.top
        title: qsTr("News")
    }
}
