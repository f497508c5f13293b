import QtQuick
import Korvalent

// The news page: the backend's crypto news as a grid of cards.
Rectangle {
    id: root

    readonly property NewsViewModel viewModel: state.viewModel

    objectName: "newsPage"
    color: AppTheme.pageBackground

    NewsState {
        id: state
    }

    // After the page's first frame; a second visit shows the last list at once.
    Component.onCompleted: Qt.callLater(() => { if (root.viewModel) root.viewModel.getNewsList() })

    DashboardPageHeader {
        id: header
        anchors.top: parent.top
        title: qsTr("News")
        hideSearch: true
    }

    Rectangle {
        id: card
        objectName: "newsCard"
        visible: !!root.viewModel && root.viewModel.loaded
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.margins: 16
        radius: 12
        color: "white"
        border.width: 1
        border.color: MyColors.neutralGrey300

        NewsDetailsWidget {
            anchors.fill: parent
            anchors.margins: 1
            viewModel: root.viewModel
        }
    }
}
