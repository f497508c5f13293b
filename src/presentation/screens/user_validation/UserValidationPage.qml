import QtQuick
import Korvalent

Rectangle {
    objectName: "userValidationPage"
    color: AppTheme.pageBackground
    property string validationType
    property string walletType
}
