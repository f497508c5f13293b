import QtQuick
import Korvalent

Rectangle {
    objectName: "onboardPage"
    color: AppTheme.pageBackground
}
