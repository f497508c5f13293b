import QtQuick
import Korvalent

Rectangle {
    objectName: "splashPage"
    color: AppTheme.pageBackground
}
