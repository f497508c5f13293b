import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The history table: column titles, a divider and the rows, which scroll inside
// a box whose height is a share of the window's.
Rectangle {
    id: root

    property TransactionViewModel viewModel
    // The page's pull to refresh: a wheel step up over the rows at their top is a pull as well.
    property PullRefresh pull
    // The flexible gaps between the four columns, in the ratio 2 : 3 : 2.
    readonly property real gapUnit: Math.max(0, width - 48 - 600 - 45) / 7

    objectName: "transactionsTable"
    radius: 16
    color: "white"
    border.color: MyColors.neutralGrey200
    border.width: 1
    implicitHeight: titles.height + 1 + (root.viewModel ? root.viewModel.tableHeight(Design.windowHeight, Design.isDesktop) : 0)

    Item {
        id: titles
        width: parent.width
        height: 56
        DefaultText {
            objectName: "historyTitleType"
            x: ControlRules.rightToLeft ? parent.width - 24 - width : 24
            width: 200
            anchors.verticalCenter: parent.verticalCenter
            // Alignments are the reading direction's: the text mirrors them.
            text: qsTr("Transaction type")
            style: AppStyles.paragraph03SemiBold
            wrapMode: Text.NoWrap
        }
        DefaultText {
            x: (ControlRules.rightToLeft ? parent.width - 24 - 200 - 2 * root.gapUnit - 45
                                          : 24 + 200 + 2 * root.gapUnit) + 22.5 - width / 2
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Asset")
            style: AppStyles.paragraph03SemiBold
            wrapMode: Text.NoWrap
        }
        DefaultText {
            x: ControlRules.rightToLeft ? 24 + 200 + 2 * root.gapUnit : parent.width - 24 - 200 - 2 * root.gapUnit - width
            width: 200
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Amount")
            style: AppStyles.paragraph03SemiBold
            wrapMode: Text.NoWrap
        }
        DefaultText {
            objectName: "historyTitleDate"
            x: ControlRules.rightToLeft ? 24 : parent.width - 24 - width
            width: 200
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: qsTr("Date")
            style: AppStyles.paragraph03SemiBold
            wrapMode: Text.NoWrap
        }
    }

    Rectangle {
        id: divider
        anchors.top: titles.bottom
        width: parent.width
        height: 1
        color: MyColors.neutralGrey200
    }

    ListView {
        id: list
        objectName: "transactionList"
        anchors.top: divider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 1
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.viewModel ? root.viewModel.rows : null
        Component.onCompleted: if (root.pull) root.pull.watch(list)
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Transactions")
        // One Tab stop with a current row (KeyboardRules): rows are reused as the list scrolls.
        activeFocusOnTab: true
        highlightFollowsCurrentItem: false
        ScrollBar.vertical: ScrollBar {
            objectName: "transactionScrollBar"
            policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }
        onActiveFocusChanged: {
            if (activeFocus)
                currentIndex = KeyboardRules.entryIndex(currentIndex, indexAt(0, contentY + 1),
                                                        indexAt(0, contentY + height - 1))
        }
        Keys.onPressed: event => {
            if (KeyboardRules.opensRow(event.key)) {
                if (list.currentIndex >= 0)
                    root.viewModel.openDetails(list.currentIndex)
                event.accepted = true
                return
            }
            const next = KeyboardRules.stepIndex(event.key, list.currentIndex, list.count,
                                                 KeyboardRules.rowsPerPage(list.height, 72))
            if (next < 0)
                return
            list.currentIndex = next
            list.positionViewAtIndex(next, ListView.Contain)
            event.accepted = true
        }
        delegate: TransactionRow {
            width: ListView.view.width
            gapUnit: root.gapUnit
            keyboardCurrent: ListView.isCurrentItem && ListView.view.activeFocus
            onTapped: row => root.viewModel.openDetails(row)
        }
    }
}
