import QtQuick
import Korvalent

Rectangle {
    id: dialog
    objectName: "catalogueSampleDialog"
    property int dialogHandle: -1
    required property QtObject viewModel
    width: 520
    height: 240
    radius: 16
    color: "white"

    Column {
        anchors.fill: parent
        anchors.margins: 28
        spacing: 16

        Text {
            objectName: "dialogTitle"
            width: parent.width
            text: qsTr("Session Expired")
            textFormat: Text.PlainText
            font.family: AppTheme.fontFamily
            font.pixelSize: 26
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "dialogBody"
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("Please check your connection and try again.")
            textFormat: Text.PlainText
            font.family: AppTheme.fontFamily
            font.pixelSize: 18
        }
        Rectangle {
            objectName: "loginButton"
            anchors.left: parent.left
            width: 200
            height: 50
            radius: 12
            color: "#666AE1"
            Accessible.role: Accessible.Button
            Accessible.name: loginLabel.text
            Text {
                id: loginLabel
                objectName: "dialogButtonText"
                anchors.centerIn: parent
                text: qsTr("Log in")
                textFormat: Text.PlainText
                color: "white"
                font.family: AppTheme.fontFamily
                font.pixelSize: 18
            }
        }
    }
}
