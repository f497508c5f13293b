import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// One currency's balance, its actions and its history by day.
Rectangle {
    id: root

    property int dialogHandle: 0
    property string coin
    property string type
    property string network
    readonly property CurrencyDetailsViewModel viewModel: detailsState.viewModel

    objectName: "currencyDetailsDialog"
    width: 450
    height: WalletLayout.detailsHeight
    radius: 16
    color: MyColors.white
    border.color: MyColors.neutralGrey300
    border.width: 1
    clip: true
    Accessible.role: Accessible.Dialog
    Accessible.name: root.viewModel ? root.viewModel.name : ""

    CurrencyDetailsState {
        id: detailsState
    }

    PullRefresh {
        id: pull
        onRefreshRequested: root.viewModel.getCurrencyTransaction()
    }

    IconButton {
        id: closeButton
        objectName: "currencyDetailsClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        iconSource: "qrc:/assets/images/close-icon.png"
        iconSize: 24
        Accessible.name: qsTr("Close")
        onClicked: root.viewModel.closeByIcon(root.dialogHandle)
    }

    Flickable {
        id: scroll
        objectName: "currencyDetailsScroll"
        anchors.top: closeButton.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        anchors.topMargin: 0
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        onVerticalOvershootChanged: if (dragging) pull.dragged(-verticalOvershoot)
        onDraggingChanged: if (!dragging) pull.released()
        Component.onCompleted: pull.watch(scroll)

        Column {
            id: content
            width: scroll.width
            spacing: 8

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                visible: root.viewModel && root.viewModel.isToken
                NetworkTag {
                    maximumWidth: (content.width - 8) / 2
                    text: root.viewModel ? root.viewModel.network : ""
                }
                NetworkTag {
                    maximumWidth: (content.width - 8) / 2
                    text: root.viewModel ? root.viewModel.standard : ""
                }
            }

            CurrencyIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 60
                badgeSize: 18
                source: root.viewModel ? root.viewModel.icon : ""
                badgeSource: root.viewModel && root.viewModel.isToken ? root.viewModel.networkIcon : ""
            }

            DefaultText {
                objectName: "currencyDetailsName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.viewModel ? root.viewModel.name : ""
                style: AppStyles.subheadingSemiBold
                capitalizeFirst: false
                // A backend's name of any length: two lines at most, then an ellipsis.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            Row {
                id: balanceRow
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                LayoutMirroring.enabled: false
                DefaultText {
                    objectName: "currencyDetailsBalance"
                    width: Math.min(implicitWidth, content.width - balanceCode.width - balanceRow.spacing)
                    text: root.viewModel ? root.viewModel.balanceText : ""
                    style: AppStyles.heading04Bold.copyWith(MyColors.neutralGrey900)
                    capitalizeFirst: false
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
                DefaultText {
                    id: balanceCode
                    width: Math.min(implicitWidth, content.width / 3)
                    text: root.viewModel ? root.viewModel.coinText : ""
                    style: AppStyles.heading04Bold.copyWith(MyColors.neutralGrey500)
                    capitalizeFirst: false
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                LayoutMirroring.enabled: false
                DefaultText {
                    objectName: "currencyDetailsWorth"
                    text: root.viewModel ? root.viewModel.worthText : ""
                    style: AppStyles.paragraph02SemiBold.copyWith(MyColors.neutralGrey900)
                    capitalizeFirst: false
                    wrapMode: Text.NoWrap
                }
                DefaultText {
                    text: "USD"
                    style: AppStyles.paragraph02.copyWith(MyColors.neutralGrey500)
                    capitalizeFirst: false
                    wrapMode: Text.NoWrap
                }
            }

            Grid {
                id: actions
                columns: 2
                width: parent.width
                readonly property real itemWidth: width / 2
                Repeater {
                    model: root.viewModel ? root.viewModel.actions : []
                    delegate: Item {
                        id: action
                        required property var modelData
                        required property int index
                        objectName: "currencyAction:" + modelData.label
                        width: actions.itemWidth
                        height: actions.itemWidth / 2
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr(modelData.label)
                        activeFocusOnTab: true
                        Keys.onReturnPressed: root.viewModel.runAction(index, root.dialogHandle)
                        Keys.onSpacePressed: root.viewModel.runAction(index, root.dialogHandle)
                        Column {
                            anchors.centerIn: parent
                            spacing: 6
                            Image {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 55
                                height: 55
                                sourceSize: Qt.size(110, 110)
                                source: action.modelData.icon
                            }
                            DefaultText {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: qsTr(action.modelData.label)
                                style: AppStyles.paragraph02SemiBold
                            }
                        }
                        FocusRing { target: action; cornerRadius: 12; control: action }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.viewModel.runAction(action.index, root.dialogHandle)
                        }
                    }
                }
            }

            Column {
                objectName: "currencyHistoryEmpty"
                width: parent.width
                visible: root.viewModel && root.viewModel.historyState === CurrencyDetailsViewModel.Empty
                spacing: 24 * Design.sy
                topPadding: 16
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 200
                    height: 130
                    sourceSize: Qt.size(400, 260)
                    source: "qrc:/assets/images/no-transactions-image.png"
                }
                DefaultText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("You don’t have any transactions yet.")
                    style: AppStyles.paragraph02.copyWith(MyColors.neutralGrey700)
                }
            }

            ListView {
                id: history
                objectName: "currencyHistory"
                width: parent.width
                height: contentHeight
                interactive: false
                visible: root.viewModel && root.viewModel.historyState === CurrencyDetailsViewModel.Loaded
                model: root.viewModel ? root.viewModel.history : null
                spacing: 24 * Design.sy
                section.property: "dayKey"
                section.delegate: Column {
                    id: dayHeader
                    required property string section
                    width: history.width
                    topPadding: 12 * Design.sy
                    bottomPadding: 12 * Design.sy
                    spacing: 8
                    DefaultText {
                        objectName: "historyDay:" + dayHeader.section
                        text: Format.formatDateText(dayHeader.section)
                        style: AppStyles.paragraph02SemiBold.copyWith(MyColors.neutralGrey900)
                        capitalizeFirst: false
                    }
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: MyColors.neutralGrey200
                    }
                }
                delegate: CurrencyHistoryRow {
                    width: ListView.view.width
                    onClicked: root.viewModel.openTransaction(index)
                }
            }
        }
    }

    PullIndicator {
        objectName: "currencyDetailsRefreshIndicator"
        anchors.fill: scroll
        pull: pull
    }
}
