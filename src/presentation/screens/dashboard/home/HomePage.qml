import QtQuick
import QtQuick.Controls.Basic
import Korvalent

Rectangle {
    id: root

    readonly property HomeViewModel viewModel: homeState.viewModel

    objectName: "homePage"
    color: AppTheme.pageBackground

    HomeState {
        id: homeState
    }

    PullRefresh {
        id: pull
        onRefreshRequested: root.viewModel.getAppStatus()
    }

    DashboardPageHeader {
        id: header
        anchors.top: parent.top
        title: qsTr("Dashboard")
        hideSearch: true
    }

    Rectangle {
        id: body
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: MyColors.neutralGrey50
        clip: true

        Flickable {
            id: scroll
            objectName: "homeScroll"
            anchors.fill: parent
            anchors.leftMargin: WalletLayout.homeSideMargin
            anchors.rightMargin: WalletLayout.homeSideMargin
            contentWidth: width
            contentHeight: content.height
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick
            onVerticalOvershootChanged: if (dragging) pull.dragged(-verticalOvershoot)
            onDraggingChanged: if (!dragging) pull.released()
            Component.onCompleted: pull.watch(scroll)

            Column {
                id: content
                width: scroll.width

                HomeHeaderSection {
                    width: parent.width
                    viewModel: root.viewModel
                }

                Item {
                    width: 1
                    height: 40 * Design.sy
                }

                AssetTable {
                    id: table
                    width: parent.width
                    height: WalletLayout.assetTableHeight
                    viewModel: root.viewModel
                    pull: pull
                }

                Item {
                    width: 1
                    height: 32 * Design.sy
                }
            }
        }

        PullIndicator {
            objectName: "homeRefreshIndicator"
            anchors.fill: parent
            pull: pull
        }
    }
}
