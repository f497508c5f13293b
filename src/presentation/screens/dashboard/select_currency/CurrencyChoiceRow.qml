import QtQuick
import Korvalent

// One currency of the choice, with its balance and worth.
Item {
    id: root

    required property int index
    required property string name
    required property string coin
    required property string icon
    required property bool isToken
    required property string network
    required property string networkIcon
    required property string balance
    required property string fiat
    property bool last: false

    signal chosen()

    objectName: "currencyChoiceRow:" + coin + ":" + network
    height: line.height + (last ? 0 : 40)
    Accessible.role: Accessible.Button
    Accessible.name: AccessibleNames.walletName(root.name, root.network) + " " + root.balance
    activeFocusOnTab: true
    Keys.onReturnPressed: root.chosen()
    Keys.onSpacePressed: root.chosen()

    Item {
        id: line
        width: parent.width
        // The icon's height, or the texts' where a script's taller lines need more.
        height: Math.max(48, names.implicitHeight, amounts.implicitHeight)
        LayoutMirroring.enabled: WalletLayout.rightToLeft
        LayoutMirroring.childrenInherit: true

        CurrencyIcon {
            id: iconBox
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            size: 48
            badgeSize: 18
            source: root.icon
            badgeSource: root.isToken ? root.networkIcon : ""
        }

        Column {
            id: names
            anchors.left: iconBox.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            Row {
                spacing: 6
                DefaultText {
                    text: root.name
                    // The style's own colour is the near-white of the side menu.
                    style: AppStyles.paragraph01SemiBold.copyWith(MyColors.neutralGrey900)
                    capitalizeFirst: false
                    wrapMode: Text.NoWrap
                }
                NetworkTag {
                    visible: root.isToken
                    text: root.network
                }
            }
            DefaultText {
                text: root.coin
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey500)
                capitalizeFirst: false
            }
        }

        Column {
            id: amounts
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            DefaultText {
                anchors.right: parent.right
                text: root.balance
                style: AppStyles.paragraph02SemiBold
                textDirection: Qt.LeftToRight
                capitalizeFirst: false
                wrapMode: Text.NoWrap
            }
            DefaultText {
                anchors.right: parent.right
                text: root.fiat
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey500)
                textDirection: Qt.LeftToRight
                capitalizeFirst: false
                wrapMode: Text.NoWrap
            }
        }
    }

    Rectangle {
        visible: !root.last
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        width: parent.width
        height: 1
        color: MyColors.neutralGrey200
    }

    FocusRing { target: line; cornerRadius: 8; control: root }

    MouseArea {
        anchors.fill: line
        cursorShape: Qt.PointingHandCursor
        onClicked: root.chosen()
    }
}
