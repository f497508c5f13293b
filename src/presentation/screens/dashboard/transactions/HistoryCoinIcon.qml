import QtQuick
import Korvalent

// A currency's icon from its address, with an optional network badge at its
// lower right. While the address is empty, refused or failed, the currency's code
// stands in on a disc (CoinMonogram); a grey disc when no code is given.
Item {
    id: root

    property string source
    property string badgeSource
    // The currency's code ("ltc").
    property string code
    property real size: 32
    property real badgeSize: 14

    implicitWidth: size
    implicitHeight: size

    NetworkImage {
        id: icon
        anchors.fill: parent
        source: root.source
        fallback: Rectangle {
            objectName: "coinMonogram"
            radius: width / 2
            color: root.code.length > 0 ? CoinMonogram.colour(root.code) : MyColors.neutralGrey100

            Text {
                anchors.centerIn: parent
                width: parent.width - 4
                horizontalAlignment: Text.AlignHCenter
                text: CoinMonogram.letters(root.code)
                textFormat: Text.PlainText
                color: "white"
                font.family: AppTheme.fontFamily
                font.weight: Font.Bold
                font.pixelSize: Math.max(6, Math.round(parent.height * (text.length > 3 ? 0.26 : 0.32)))
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 5
                Accessible.ignored: true
            }
        }
    }

    NetworkImage {
        visible: root.badgeSource !== ""
        source: root.badgeSource
        collapseOnFailure: true
        width: root.badgeSize
        height: root.badgeSize
        x: root.width - width * 0.75
        y: root.height - height * 0.75
    }
}
