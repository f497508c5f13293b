import QtQuick
import Korvalent

// Page 3 of the dashboard: the page header with its search field over either the
// market list or, once a coin has been tapped, that coin's details.
Item {
    id: root

    readonly property MarketViewModel viewModel: marketState.viewModel

    objectName: "marketPage"
    LayoutMirroring.enabled: ControlRules.rightToLeft
    LayoutMirroring.childrenInherit: true

    MarketState {
        id: marketState
    }

    Component.onCompleted: root.viewModel.pageOpened()

    DashboardPageHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: qsTr("Market")
        searchHint: qsTr("Search for an asset")
        onSearchChanged: text => root.viewModel.searchCurrency(text)
    }

    Loader {
        id: body
        objectName: "marketBody"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        sourceComponent: root.viewModel.coinSelected ? detailsComponent : listComponent
    }

    Component {
        id: listComponent
        Item {
            MarketWidget {
                anchors.fill: parent
                anchors.margins: Design.isMobile ? 16 : 32
                viewModel: root.viewModel
            }
        }
    }

    Component {
        id: detailsComponent
        MarketDetails {
            viewModel: root.viewModel
        }
    }
}
