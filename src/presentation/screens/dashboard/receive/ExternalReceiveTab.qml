import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The currency's deposit address as a QR code, with the warning and the copy and
// share buttons: a column that scrolls when its holder is lower than it.
Flickable {
    id: root

    property ReceiveState receiveState

    // Everything but the QR code, which gives way to a lower holder (down to its
    // smallest side) before the page scrolls.
    readonly property real heightBesideCode: 32 + warningBox.height + column.spacing + 32 + cardColumn.spacing
                                             + address.implicitHeight
                                             + (side.width < body.width ? 0 : body.spacing + side.implicitHeight)
    readonly property real codeSide: WalletLayout.receiveCodeSide(root.height - root.heightBesideCode)

    objectName: "receiveExternalPage"
    // The page's natural height: the code at its full side.
    implicitHeight: heightBesideCode + WalletLayout.fullCodeSide
    contentWidth: width
    contentHeight: column.implicitHeight + 32
    clip: true
    interactive: contentHeight > height + 1
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {
        objectName: "receiveExternalScrollBar"
        visible: root.interactive
        // Drawn while the page is cut, not only while it moves.
        policy: root.interactive ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 16

        Rectangle {
            id: warningBox
            width: parent.width
            height: warningRow.implicitHeight + 24
            radius: 12
            border.color: MyColors.neutralGrey300
            border.width: 1
            Row {
                id: warningRow
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 12
                spacing: 12
                LayoutMirroring.enabled: WalletLayout.rightToLeft
                Image {
                    width: 30
                    height: 30
                    sourceSize: Qt.size(60, 60)
                    source: "qrc:/assets/images/warning.png"
                }
                DefaultText {
                    objectName: "receiveWarning"
                    width: warningRow.width - 42
                    text: root.receiveState.warningText
                    style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
                    capitalizeFirst: false
                    // A code too long for a line (a backend's, of any length) breaks
                    // where it must, and past a few lines ends with an ellipsis.
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                }
            }
        }

        // The card (the code and the address) with the currency and the buttons
        // beside it where the page is wide enough, so that at the window's opening
        // height all of it shows at once; below it on a narrower page.
        Flow {
            id: body
            objectName: "receiveBody"
            width: parent.width
            spacing: 16
            // The pager holds its pages unmirrored; this part reads from the right in Arabic and Urdu.
            LayoutMirroring.enabled: WalletLayout.rightToLeft
            LayoutMirroring.childrenInherit: true

            Rectangle {
                id: card
                objectName: "receiveAddressCard"
                width: 300
                height: cardColumn.implicitHeight + 32
                radius: 12
                color: MyColors.white
                border.color: MyColors.neutralGrey300
                border.width: 1
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Copy")
                Accessible.description: root.receiveState.address

                Column {
                    id: cardColumn
                    anchors.top: parent.top
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.topMargin: 16
                    spacing: 12 * Design.sy

                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: root.codeSide
                        height: root.codeSide
                        QrCodeItem {
                            id: qr
                            objectName: "receiveQrCode"
                            anchors.fill: parent
                            text: root.receiveState.address
                            centerFraction: 0.2
                        }
                        NetworkImage {
                            anchors.centerIn: parent
                            width: parent.width * qr.centerFraction
                            height: width
                            source: root.receiveState.icon
                            fallbackSource: "qrc:/assets/images/currency_placeholder.png"
                        }
                    }

                    // The text the user checks against the payer's: drawn in the
                    // dark grey that reads on white, not the pale grey of hints.
                    DefaultText {
                        id: address
                        objectName: "receiveAddress"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 230
                        horizontalAlignment: Text.AlignHCenter
                        text: root.receiveState.address
                        style: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey700)
                        capitalizeFirst: false
                        verbatim: true
                        wrapMode: Text.WrapAnywhere
                        textDirection: Qt.LeftToRight
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.receiveState.copyAddress()
                }
            }

            Column {
                id: side
                objectName: "receiveSide"
                // The room beside the card where the buttons fit in it (the Send
                // dialog's tab leaves some 120 px), or the page's width below it.
                readonly property real beside: body.width - card.width - body.spacing
                width: beside >= Math.max(WalletLayout.copyButtonWidth, WalletLayout.shareButtonWidth) ? beside : body.width
                spacing: 16

                // One line where both fit, else one below the other: a network's
                // name is read whole, not cut at the narrow side's half.
                Flow {
                    width: parent.width
                    spacing: 8
                    visible: root.receiveState.isToken
                    NetworkTag {
                        maximumWidth: side.width
                        text: root.receiveState.currencyNetwork
                    }
                    NetworkTag {
                        maximumWidth: side.width
                        text: root.receiveState.standard
                    }
                }

                Row {
                    id: coinRow
                    anchors.left: parent.left
                    spacing: 8
                    CurrencyIcon {
                        id: coinIcon
                        size: 40
                        badgeSize: 15
                        source: root.receiveState.icon
                        badgeSource: root.receiveState.isToken ? root.receiveState.networkIcon : ""
                    }
                    DefaultText {
                        objectName: "receiveCurrencyName"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, side.width - coinIcon.width - coinRow.spacing)
                        text: root.receiveState.name
                        style: AppStyles.paragraph02SemiBold
                        capitalizeFirst: false
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                    }
                }

                GreyButton {
                    objectName: "receiveCopy"
                    anchors.left: parent.left
                    width: WalletLayout.copyButtonWidth
                    text: qsTr("Copy")
                    onClicked: root.receiveState.copyAddress()
                }
                GreyButton {
                    objectName: "receiveShare"
                    anchors.left: parent.left
                    width: WalletLayout.shareButtonWidth
                    text: qsTr("Share")
                    onClicked: root.receiveState.share(card)
                }
            }
        }
    }
}
