import QtQuick
import Korvalent

Rectangle {
    objectName: "authPage"
    color: AppTheme.pageBackground
}
