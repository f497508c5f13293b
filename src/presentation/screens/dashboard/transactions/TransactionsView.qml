import QtQuick
import QtQuick.Layouts
import Korvalent

// The history page below its header: nothing until the history arrives, the
// empty state for an account without transactions, what failed when no history
// could be loaded, otherwise the filter bar and the table. Pulling the column
// down loads the history again.
Item {
    id: root

    property TransactionViewModel viewModel

    objectName: "transactionsView"

    PullRefresh {
        id: pull
        // The indicator ends at once; the list changes when the answer arrives.
        onRefreshRequested: if (root.viewModel) root.viewModel.getTransactions(true)
    }

    Column {
        objectName: "transactionsEmpty"
        anchors.centerIn: parent
        visible: root.viewModel && root.viewModel.showEmptyState
        spacing: 40
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/assets/images/no-transactions-image.png"
            width: 220
            height: 207
            sourceSize.width: 440
            sourceSize.height: 414
        }
        DefaultText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("You don’t have any transactions yet.")
            // The style's own colour is the near-white of the side menu.
            style: AppStyles.paragraph01SemiBold.copyWith(MyColors.neutralGrey700)
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Flickable {
        id: column
        objectName: "transactionsColumn"
        anchors.fill: parent
        // It stays for a failed load too, so that a pull can ask again.
        visible: root.viewModel && (root.viewModel.showTable || root.viewModel.showLoadFailed)
        contentHeight: content.implicitHeight + 112
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        onVerticalOvershootChanged: if (dragging) pull.dragged(-verticalOvershoot)
        onDraggingChanged: if (!dragging) pull.released()
        Component.onCompleted: pull.watch(column)

        ColumnLayout {
            id: content
            x: Design.isDesktop ? 152 * Design.sx : Design.isTablet ? 40 * Design.sx : 30 * Design.sx
            y: 56
            width: column.width - 2 * x
            spacing: 16

            Loader {
                Layout.fillWidth: true
                // Made when the list first shows, so that editing starts from the applied values then.
                active: column.visible && root.viewModel.showTable
                visible: active
                sourceComponent: FiltersBar {
                    viewModel: root.viewModel
                }
            }

            DefaultText {
                objectName: "transactionsLoadFailed"
                Layout.fillWidth: true
                Layout.topMargin: 120
                visible: !!root.viewModel && root.viewModel.showLoadFailed
                text: qsTr("This list could not be loaded.")
                style: AppStyles.paragraph01SemiBold.copyWith(MyColors.neutralGrey700)
                horizontalAlignment: Text.AlignHCenter
            }

            TransactionsTable {
                visible: !!root.viewModel && root.viewModel.showTable
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                viewModel: root.viewModel
                pull: pull
            }
        }
    }

    PullIndicator {
        objectName: "transactionsRefreshIndicator"
        anchors.fill: column
        pull: pull
    }
}
