import QtQuick
import Korvalent

// One transaction of a currency's history.
Item {
    id: root

    required property int index
    required property string dayKey
    required property string icon
    required property string label
    required property bool pending
    required property string description
    required property string amount
    required property bool isSend

    signal clicked()

    objectName: "historyRow:" + dayKey + ":" + index
    height: Math.max(40, texts.height)
    Accessible.role: Accessible.Button
    Accessible.name: root.label + " " + root.amount
    activeFocusOnTab: true
    Keys.onReturnPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    Image {
        id: glyph
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        width: 40
        height: 40
        sourceSize: Qt.size(80, 80)
        source: root.icon
    }

    Column {
        id: texts
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: glyph.right
        anchors.leftMargin: 12
        anchors.right: amountText.left
        anchors.rightMargin: 8
        spacing: 2

        Row {
            spacing: 6
            DefaultText {
                width: Math.min(implicitWidth, texts.width - (pendingBadge.visible ? pendingBadge.width + 6 : 0))
                text: root.label
                style: AppStyles.paragraph02SemiBold
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
            Rectangle {
                id: pendingBadge
                objectName: "pendingBadge"
                visible: root.pending
                width: pendingText.contentWidth + 12
                height: pendingText.contentHeight + 4
                radius: 6
                color: MyColors.warningYellow50
                DefaultText {
                    id: pendingText
                    anchors.centerIn: parent
                    text: qsTr("Pending")
                    style: AppStyles.footer.copyWith(MyColors.warningYellow500)
                    wrapMode: Text.NoWrap
                }
            }
        }
        DefaultText {
            objectName: "historyDescription"
            width: parent.width
            text: root.description
            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey500)
            capitalizeFirst: false
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
    }

    DefaultText {
        id: amountText
        objectName: "historyAmount"
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        width: Math.min(implicitWidth, root.width / 2)
        elide: Text.ElideRight
        text: root.amount
        style: AppStyles.paragraph02SemiBold.copyWith(root.isSend ? MyColors.black : MyColors.successGreen500)
        textDirection: Qt.LeftToRight
        capitalizeFirst: false
        wrapMode: Text.NoWrap
    }

    FocusRing { target: root; control: root }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
