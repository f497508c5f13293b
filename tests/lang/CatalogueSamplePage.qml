import QtQuick
import Korvalent

// A page of real catalogue texts: literal keys, a key held by its view model and
// a text the view model looked up when it was raised.
Rectangle {
    id: page
    objectName: "catalogueSamplePage"
    required property QtObject viewModel
    anchors.fill: parent
    color: "white"

    Column {
        anchors.fill: parent
        anchors.margins: 48
        spacing: 20

        Text {
            objectName: "titleText"
            width: parent.width
            text: qsTr("Dashboard")
            textFormat: Text.PlainText
            font.family: AppTheme.fontFamily
            font.pixelSize: 36
            font.weight: Font.Bold
        }
        Text {
            objectName: "menuText"
            width: parent.width
            text: qsTr(page.viewModel.menuTitle)
            textFormat: Text.PlainText
            font.family: AppTheme.fontFamily
            font.pixelSize: 22
        }
        Row {
            objectName: "actionsRow"
            spacing: 24
            Rectangle {
                objectName: "sendButton"
                width: 220
                height: 56
                radius: 12
                color: "#666AE1"
                Accessible.role: Accessible.Button
                Accessible.name: sendLabel.text
                Text {
                    id: sendLabel
                    objectName: "sendText"
                    anchors.centerIn: parent
                    text: qsTr("Send")
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 20
                }
            }
            Rectangle {
                objectName: "receiveButton"
                width: 220
                height: 56
                radius: 12
                border.color: "#666AE1"
                Accessible.role: Accessible.Button
                Accessible.name: receiveLabel.text
                Text {
                    id: receiveLabel
                    objectName: "receiveText"
                    anchors.centerIn: parent
                    text: qsTr("Receive")
                    textFormat: Text.PlainText
                    color: "#666AE1"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 20
                }
            }
        }
        Text {
            objectName: "progressText"
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("Your transaction is currently in progress! It’s being verified by the blockchain. Please note that this process might take a few minutes.")
            textFormat: Text.PlainText
            font.family: AppTheme.fontFamily
            font.pixelSize: 20
        }
        Text {
            objectName: "raisedText"
            width: parent.width
            text: page.viewModel.raised
            textFormat: Text.PlainText
            color: "#808092"
            font.family: AppTheme.fontFamily
            font.pixelSize: 18
        }
    }
}
