import QtQuick
import Korvalent

Rectangle {
    id: root

    objectName: "marketPage"
    color: AppTheme.pageBackground

    DashboardPageHeader {
        id: header
        anchors.top: parent.top
        title: qsTr("Market")
    }
}
