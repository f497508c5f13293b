import QtQuick
import Korvalent

// One history row: type icon and label, the currency's icon (with a token's
// network badge), the amount and the date. A tap opens its details.
Item {
    id: root

    required property int index
    required property string typeIcon
    required property string typeLabel
    required property string coinIcon
    required property string networkIcon
    required property string coinCode
    required property string amountText
    required property string dateText
    required property bool highlighted
    required property bool pending
    required property bool last
    property real gapUnit: 0
    // The list's current row while the list has the keyboard.
    property bool keyboardCurrent: false
    signal tapped(int row)

    objectName: "transactionRow" + index
    height: 72
    Accessible.role: Accessible.Button
    Accessible.name: typeLabel + " " + amountText + " " + dateText + (pending ? " " + qsTr("Pending") : "")

    // The highlight; the last row's lower corners follow the card's.
    Rectangle {
        anchors.fill: parent
        visible: root.highlighted
        color: MyColors.alternativeViolet50
        radius: root.last ? 16 : 0
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: parent.radius
            color: parent.color
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        visible: !root.last
        color: MyColors.neutralGrey200
    }

    TapHandler {
        onTapped: root.tapped(root.index)
    }

    Row {
        id: typeColumn
        x: ControlRules.rightToLeft ? root.width - 24 - width : 24
        width: 200
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        // Left to right as written: the window's mirroring turns it in Arabic and Urdu.
        Rectangle {
            id: typeIcon
            objectName: "rowTypeIcon"
            width: 50
            height: 50
            radius: 12
            color: MyColors.neutralGrey50
            Image {
                anchors.centerIn: parent
                source: root.typeIcon
                width: 24
                height: 24
                sourceSize.width: 48
                sourceSize.height: 48
            }
        }
        DefaultText {
            objectName: "rowType"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, typeColumn.width - typeIcon.width - typeColumn.spacing
                                           - (pendingMark.visible ? pendingMark.width + typeColumn.spacing : 0))
            elide: Text.ElideRight
            text: root.typeLabel
            style: root.highlighted ? AppStyles.paragraph03SemiBold : AppStyles.paragraph03
            wrapMode: Text.NoWrap
        }
        // A transaction not yet confirmed, marked as the details mark it.
        Image {
            id: pendingMark
            objectName: "rowPendingMark"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.pending
            width: 16
            height: 16
            sourceSize.width: 32
            sourceSize.height: 32
            source: "qrc:/assets/images/time-line-icon.png"
        }
    }

    HistoryCoinIcon {
        id: asset
        x: ControlRules.rightToLeft ? root.width - 24 - 200 - 2 * root.gapUnit - width : 24 + 200 + 2 * root.gapUnit
        anchors.verticalCenter: parent.verticalCenter
        size: 45
        badgeSize: 20
        source: root.coinIcon
        badgeSource: root.networkIcon
        code: root.coinCode
    }

    DefaultText {
        objectName: "rowAmount"
        x: ControlRules.rightToLeft ? 24 + 200 + 2 * root.gapUnit : root.width - 24 - 200 - 2 * root.gapUnit - width
        width: 200
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: root.amountText
        style: root.highlighted ? AppStyles.paragraph03SemiBold : AppStyles.paragraph03
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        capitalizeFirst: false
        textDirection: Qt.LeftToRight
    }

    DefaultText {
        objectName: "rowDate"
        x: ControlRules.rightToLeft ? 24 : root.width - 24 - width
        width: 200
        anchors.verticalCenter: parent.verticalCenter
        // At the column's end; the text mirrors the alignment in Arabic and Urdu.
        horizontalAlignment: Text.AlignRight
        text: root.dateText
        style: root.highlighted ? AppStyles.paragraph03SemiBold : AppStyles.paragraph03
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
    }

    FocusRing {
        target: root
        gap: -2
        cornerRadius: 4
        shown: root.keyboardCurrent
    }
}
