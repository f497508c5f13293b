import QtQuick
import Korvalent

Rectangle {
    id: root

    objectName: "contactsPage"
    color: AppTheme.pageBackground

    DashboardPageHeader {
        id: header
        anchors.top: parent.top
        title: qsTr("Contacts")
    }
}
