import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The market list card: the sort header while there are rows, a divider and the
// rows, which scroll, or what failed when no list could be loaded; pulling the
// list down loads it again.
Rectangle {
    id: root

    required property MarketViewModel viewModel
    // Position, coin, price, change.
    readonly property var columnWidths: [0.1, 0.38, 0.3, 0.22]

    objectName: "marketWidget"
    color: "white"
    radius: 16
    border.width: 1
    border.color: MyColors.neutralGrey300

    PullRefresh {
        id: pull
        onRefreshRequested: root.viewModel.getMarketList()
    }

    MarketFilter {
        id: filter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        visible: root.viewModel.hasRows
        height: visible ? implicitHeight : 0
        viewModel: root.viewModel
        columnWidths: root.columnWidths
    }

    Rectangle {
        id: divider
        objectName: "marketDivider"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: filter.bottom
        height: 1
        color: MyColors.neutralGrey300
    }

    ListView {
        id: list
        objectName: "marketList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        // Inside the border and above the rounded corners: the clip is a plain
        // rectangle, and a row pulled or scrolled there would cover them.
        anchors.leftMargin: root.border.width
        anchors.rightMargin: root.border.width
        anchors.bottomMargin: root.radius
        clip: true
        model: root.viewModel.marketList
        activeFocusOnTab: true
        keyNavigationEnabled: true
        // Tab lands on a current row, which shows the focus ring (KeyboardRules).
        onActiveFocusChanged: {
            if (activeFocus)
                currentIndex = KeyboardRules.entryIndex(currentIndex, indexAt(0, contentY + 1),
                                                        indexAt(0, contentY + height - 1))
        }
        boundsBehavior: Flickable.DragOverBounds
        reuseItems: true
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Market")
        ScrollBar.vertical: ScrollBar {}
        onVerticalOvershootChanged: if (dragging) pull.dragged(-verticalOvershoot)
        onDraggingChanged: if (!dragging) pull.released()
        Component.onCompleted: pull.watch(list)
        Keys.onReturnPressed: root.viewModel.selectCoin(list.currentIndex)
        Keys.onEnterPressed: root.viewModel.selectCoin(list.currentIndex)
        Keys.onSpacePressed: root.viewModel.selectCoin(list.currentIndex)

        delegate: MarketRow {
            width: list.width
            columnWidths: root.columnWidths
            highlighted: list.activeFocus && ListView.isCurrentItem
            onClicked: root.viewModel.selectCoin(index)
        }
    }

    // Over the empty list, which still takes the pull.
    DefaultText {
        objectName: "marketLoadFailed"
        anchors.left: list.left
        anchors.right: list.right
        anchors.top: list.top
        anchors.margins: 24
        anchors.topMargin: 120
        visible: root.viewModel.loadFailed
        text: qsTr("This list could not be loaded.")
        style: AppStyles.paragraph01SemiBold.copyWith(MyColors.neutralGrey700)
        horizontalAlignment: Text.AlignHCenter
    }

    PullIndicator {
        objectName: "marketRefreshIndicator"
        anchors.fill: list
        pull: pull
    }
}
