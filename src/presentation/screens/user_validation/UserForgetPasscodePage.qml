import QtQuick
import Korvalent

Rectangle {
    objectName: "userForgetPasscodePage"
    color: AppTheme.pageBackground
}
