import QtQuick
import Korvalent

Rectangle {
    id: root

    objectName: "transactionsPage"
    color: AppTheme.pageBackground

    DashboardPageHeader {
        id: header
        anchors.top: parent.top
        title: qsTr("Transactions")
    }
}
