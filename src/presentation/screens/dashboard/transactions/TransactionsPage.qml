import QtQuick
import Korvalent

Rectangle {
    objectName: "transactionsPage"
    color: AppTheme.pageBackground
}
