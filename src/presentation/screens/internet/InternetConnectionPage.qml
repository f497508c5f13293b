import QtQuick
import Korvalent

Rectangle {
    objectName: "internetConnectionPage"
    color: AppTheme.pageBackground
}
