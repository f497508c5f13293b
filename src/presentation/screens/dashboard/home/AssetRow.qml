import QtQuick
import Korvalent

// One currency of the asset table. Reads the list model's roles.
Item {
    id: root

    required property int index
    required property string name
    required property string coin
    required property string icon
    required property bool isToken
    required property string network
    required property string networkIcon
    required property string price
    required property string balance
    required property string fiat
    required property string share
    required property bool highlighted
    property real gapUnit: 0
    property bool last: false
    property HomeViewModel viewModel

    objectName: "assetRow:" + index
    height: 88 * Design.sy + 24
    Accessible.role: Accessible.Row
    Accessible.name: AccessibleNames.walletName(root.name, root.network) + " " + root.balance
    Accessible.onPressAction: root.viewModel.openRow(root.index)
    activeFocusOnTab: true
    Keys.onReturnPressed: root.viewModel.openRow(root.index)
    Keys.onEnterPressed: root.viewModel.openRow(root.index)
    Keys.onSpacePressed: root.viewModel.openRow(root.index)

    // The highlight; the last row's lower corners follow the card's.
    Rectangle {
        objectName: "assetRowHighlight"
        anchors.fill: parent
        visible: root.highlighted
        color: MyColors.alternativeViolet50
        radius: root.last ? 16 : 0
        Rectangle {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            height: parent.radius
            color: parent.color
        }
    }

    Item {
        id: cells
        anchors.fill: parent
        anchors.leftMargin: 24 * Design.sx
        anchors.rightMargin: 24 * Design.sx
        LayoutMirroring.enabled: WalletLayout.rightToLeft
        LayoutMirroring.childrenInherit: true

        CurrencyIcon {
            id: iconBox
            objectName: "assetIcon"
            anchors.verticalCenter: parent.verticalCenter
            x: WalletLayout.columnX(0, width, cells.width, WalletLayout.rightToLeft)
            size: 45
            badgeSize: 18
            source: root.icon
            badgeSource: root.isToken ? root.networkIcon : ""
        }

        Column {
            id: nameColumn
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: iconBox.right
            anchors.leftMargin: 12 * Design.sx
            width: 200 - iconBox.width - 12 * Design.sx
            spacing: 2

            // Beside the icon: at the column's start, mirrored with the row.
            Row {
                id: nameRow
                anchors.left: parent.left
                spacing: 6
                // Each column keeps its texts within itself: a name or network of any
                // length is cut with an ellipsis before the price.
                DefaultText {
                    objectName: "assetName"
                    width: Math.min(implicitWidth, nameColumn.width - (tag.visible ? tag.width + nameRow.spacing : 0))
                    text: root.name
                    style: AppStyles.paragraph02SemiBold
                    capitalizeFirst: false
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                }
                NetworkTag {
                    id: tag
                    visible: root.isToken
                    maximumWidth: nameColumn.width / 2
                    text: root.network
                }
            }
            DefaultText {
                anchors.left: parent.left
                objectName: "assetCode"
                width: Math.min(implicitWidth, nameColumn.width)
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                text: root.coin
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey500)
                capitalizeFirst: false
            }
        }

        // The figures' cells grow into the gaps beside them, centred where they
        // stand, and their figures shrink where even that is short of them.
        DefaultText {
            objectName: "assetPrice"
            anchors.verticalCenter: parent.verticalCenter
            x: WalletLayout.columnX(200 + root.gapUnit - (width - 100) / 2, width, cells.width, WalletLayout.rightToLeft)
            width: WalletLayout.grownCellWidth(100, implicitWidth, root.gapUnit)
            text: root.price
            style: AppStyles.paragraph02SemiBold
            wrapMode: Text.NoWrap
            shrinkToFit: true
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            textDirection: Qt.LeftToRight
            capitalizeFirst: false
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            x: WalletLayout.columnX(300 + 3 * root.gapUnit - (width - 200) / 2, width, cells.width, WalletLayout.rightToLeft)
            width: WalletLayout.grownCellWidth(200, Math.max(balanceText.implicitWidth, fiatText.implicitWidth),
                                               2 * root.gapUnit)
            DefaultText {
                id: balanceText
                objectName: "assetBalance"
                width: parent.width
                text: root.balance
                style: AppStyles.paragraph02SemiBold
                wrapMode: Text.NoWrap
                shrinkToFit: true
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                textDirection: Qt.LeftToRight
                capitalizeFirst: false
            }
            DefaultText {
                id: fiatText
                objectName: "assetFiat"
                width: parent.width
                text: root.fiat
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey500)
                wrapMode: Text.NoWrap
                shrinkToFit: true
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                textDirection: Qt.LeftToRight
                capitalizeFirst: false
            }
        }

        DefaultText {
            objectName: "assetShare"
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            width: 120
            text: root.share
            style: AppStyles.paragraph02SemiBold
            wrapMode: Text.NoWrap
            shrinkToFit: true
            elide: Text.ElideRight
            horizontalAlignment: WalletLayout.rightToLeft ? Text.AlignLeft : Text.AlignRight
            textDirection: Qt.LeftToRight
            capitalizeFirst: false
        }
    }

    Rectangle {
        visible: !root.last
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        height: 1
        color: MyColors.neutralGrey200
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: root.viewModel.hoverRow(root.index)
        onExited: root.viewModel.leaveRow(root.index)
        onClicked: root.viewModel.openRow(root.index)
    }

    FocusRing {
        target: root
        gap: -2
        cornerRadius: root.last ? 16 : 4
        control: root
    }
}
