import QtQuick
import Korvalent

// Every currency of the session with its price, balance and share of the total.
Rectangle {
    id: root

    property HomeViewModel viewModel
    property PullRefresh pull

    // Flexible gaps between the columns, in the ratio 1 : 2 : 2.
    readonly property real fixedWidths: 200 + 100 + 200
    readonly property real inner: width - 2 * 24 * Design.sx
    readonly property real gapUnit: Math.max(0, (inner - fixedWidths - 120) / 5)

    radius: 16
    color: MyColors.white
    border.color: MyColors.neutralGrey300
    border.width: 1
    clip: true

    Item {
        id: titles
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24 * Design.sx
        anchors.rightMargin: 24 * Design.sx
        // A title that wraps (Russian "Portfolio %" at the narrow sizes) makes the
        // row taller instead of running onto the card's border.
        height: Math.max(56 * Design.sy, shareTitle.implicitHeight + 12)
        LayoutMirroring.enabled: WalletLayout.rightToLeft
        LayoutMirroring.childrenInherit: true

        DefaultText {
            anchors.verticalCenter: parent.verticalCenter
            x: WalletLayout.columnX(0, width, titles.width, WalletLayout.rightToLeft)
            width: 200
            text: qsTr("Asset")
            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
            // The start of the line: DefaultText turns it to the right in Arabic and Urdu.
            horizontalAlignment: Text.AlignLeft
        }
        DefaultText {
            anchors.verticalCenter: parent.verticalCenter
            x: WalletLayout.columnX(200 + root.gapUnit, width, titles.width, WalletLayout.rightToLeft)
            width: 100
            text: qsTr("Price")
            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
            horizontalAlignment: Text.AlignHCenter
        }
        DefaultText {
            anchors.verticalCenter: parent.verticalCenter
            x: WalletLayout.columnX(300 + 3 * root.gapUnit, width, titles.width, WalletLayout.rightToLeft)
            width: 200
            text: qsTr("Balance")
            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
            horizontalAlignment: Text.AlignHCenter
        }
        DefaultText {
            id: shareTitle
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            width: 120
            text: qsTr("Portfolio %")
            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
            // The end of the line, over the shares (mirrored by DefaultText in Arabic and Urdu).
            horizontalAlignment: Text.AlignRight
        }
    }

    Rectangle {
        id: titleDivider
        anchors.top: titles.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24 * Design.sx
        anchors.rightMargin: 24 * Design.sx
        height: 1
        color: MyColors.neutralGrey200
    }

    ListView {
        id: list
        objectName: "assetList"
        anchors.top: titleDivider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 1
        clip: true
        model: root.viewModel ? root.viewModel.currencies : null
        boundsBehavior: Flickable.DragOverBounds
        // The rows draw their own highlight. The view's empty default highlight
        // item still follows the current row, and at the default speeds it is
        // resized at 400 px a second each time the list's width changes (as the
        // page is laid out, as the window is resized): every step of that
        // invisible animation draws a frame. It moves at once instead, so the
        // view still scrolls to the current row.
        highlightMoveDuration: 0
        highlightMoveVelocity: -1
        highlightResizeDuration: 0
        highlightResizeVelocity: -1
        onVerticalOvershootChanged: if (dragging && root.pull) root.pull.dragged(-verticalOvershoot)
        onDraggingChanged: if (!dragging && root.pull) root.pull.released()
        Component.onCompleted: if (root.pull) root.pull.watch(list)
        Accessible.role: Accessible.Table
        Accessible.name: qsTr("Asset")

        delegate: AssetRow {
            width: ListView.view.width
            gapUnit: root.gapUnit
            last: index === ListView.view.count - 1
            viewModel: root.viewModel
        }
    }
}
