import QtQuick
import QtQuick.Layouts
import Korvalent

// Page 1 of the dashboard: the whole history with its search, filters and table.
Rectangle {
    id: root

    objectName: "transactionsPage"
    color: AppTheme.pageBackground

    TransactionsPageState {
        id: state
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DashboardPageHeader {
            id: header
            Layout.fillWidth: true
            title: qsTr("Transactions")
            searchHint: qsTr("Search for Transactions")
            hideSearch: false
            onSearchChanged: text => state.viewModel.searchTransaction(text)
        }

        TransactionsView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            viewModel: state.viewModel
        }
    }
}
