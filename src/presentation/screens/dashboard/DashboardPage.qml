import QtQuick
import Korvalent

Rectangle {
    objectName: "dashboardPage"
    color: AppTheme.pageBackground
}
