import QtQuick
import QtQuick.Templates as T
import Korvalent

// One coin of the market list: its place, picture, symbol and capitalisation,
// price and 24 h change. The texts come formatted from the list model; each stays
// within its own column, cut with an ellipsis where the backend's text is longer.
T.ItemDelegate {
    id: root

    required property int index
    required property string coinId
    required property int position
    required property string symbol
    required property string image
    required property string marketCapText
    required property string priceText
    required property string changeText
    required property bool falling
    required property var columnWidths

    objectName: "marketRow_" + root.coinId
    implicitHeight: 84
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: root.symbol + " " + root.priceText + " " + root.changeText

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        color: root.hovered || root.highlighted ? MyColors.neutralGrey50 : "white"
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: MyColors.neutralGrey200
        }

        // The list's current row while the list holds the keyboard; inside the
        // row, as the list clips at its edges.
        FocusRing {
            target: parent
            gap: -FocusRingRules.strokeWidth
            shown: root.highlighted
        }
    }

    contentItem: Item {
        Row {
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24

            Item {
                width: parent.width * root.columnWidths[0]
                height: parent.height
                // Each column's content at the start of its cell, as the headings
                // are: a positioned item without an anchor stays at the left in
                // Arabic and Urdu, and the icons would follow the names' widths.
                DefaultText {
                    objectName: "marketRowPosition"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - 8)
                    text: root.position
                    style: AppStyles.paragraph02.copyWith(MyColors.neutralGrey700)
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
            }

            Item {
                width: parent.width * root.columnWidths[1]
                height: parent.height
                Row {
                    id: coinCell
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    CoinIcon {
                        id: coinIcon
                        objectName: "marketRowIcon"
                        width: 50
                        height: 50
                        source: root.image
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, coinCell.width - coinIcon.width - coinCell.spacing)
                        spacing: 2
                        // Beside the icon, at the column's start, mirrored with the row.
                        DefaultText {
                            objectName: "marketRowSymbol"
                            anchors.left: parent.left
                            width: Math.min(implicitWidth, parent.width)
                            text: root.symbol
                            style: AppStyles.paragraph02SemiBold
                            wrapMode: Text.NoWrap
                            elide: Text.ElideRight
                        }
                        DefaultText {
                            objectName: "marketRowMarketCap"
                            anchors.left: parent.left
                            width: Math.min(implicitWidth, parent.width)
                            text: root.marketCapText
                            style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey600)
                            wrapMode: Text.NoWrap
                            elide: Text.ElideRight
                            textDirection: Qt.LeftToRight
                        }
                    }
                }
            }

            Item {
                width: parent.width * root.columnWidths[2]
                height: parent.height
                DefaultText {
                    objectName: "marketRowPrice"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - 12)
                    text: root.priceText
                    style: AppStyles.paragraph02SemiBold
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                    textDirection: Qt.LeftToRight
                }
            }

            Item {
                id: changeCell
                width: parent.width * root.columnWidths[3]
                height: parent.height
                Column {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Image {
                        anchors.right: parent.right
                        width: 14
                        height: 14
                        sourceSize.width: 28
                        sourceSize.height: 28
                        source: root.falling ? "qrc:/assets/images/red_vector.png"
                                             : "qrc:/assets/images/green-vector.png"
                    }
                    DefaultText {
                        objectName: "marketRowChange"
                        anchors.right: parent.right
                        width: Math.min(implicitWidth, changeCell.width)
                        text: root.changeText
                        elide: Text.ElideRight
                        style: AppStyles.paragraph04SemiBold.copyWith(root.falling ? MyColors.errorRed500
                                                                                   : MyColors.successGreen500)
                        wrapMode: Text.NoWrap
                        textDirection: Qt.LeftToRight
                    }
                }
            }
        }
    }
}
