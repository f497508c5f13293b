import QtQuick
import Korvalent

Rectangle {
    objectName: "userForgetUsernamePage"
    color: AppTheme.pageBackground
}
