import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The Send dialog: the "Send" and "Receive" tabs over one currency. Every rule
// of the send lives in SendViewModel; this file lays it out.
FocusScope {
    id: root

    property int dialogHandle: 0
    property string currency
    property string assetType
    property string network
    property int transactionType: TransactionType.Send
    readonly property SendViewModel viewModel: state.viewModel

    objectName: "sendDialog"
    width: Design.isDesktop ? 584 : 550
    height: Math.min(850, Design.windowHeight - 16)
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Send")

    SendState {
        id: state
    }

    Component.onCompleted: {
        if (root.viewModel)
            root.viewModel.dialogOpened(root.dialogHandle, root.currency, root.assetType, root.network,
                                        root.transactionType)
        root.forceActiveFocus()
    }
    Component.onDestruction: {
        if (root.viewModel)
            root.viewModel.dialogClosed(root.dialogHandle)
    }

    BoxShadow {
        anchors.centerIn: card
        width: implicitWidth
        height: implicitHeight
        boxWidth: card.width
        boxHeight: card.height
        cornerRadius: card.radius
        blurRadius: 16
        offsetY: 8
        color: Qt.rgba(0, 0, 0, 0.1)
    }

    Rectangle {
        id: card
        anchors.fill: parent
        radius: 32
        color: "white"
        LayoutMirroring.enabled: ControlRules.rightToLeft
        LayoutMirroring.childrenInherit: true

        Row {
            id: tabs
            objectName: "sendTabs"
            anchors.top: parent.top
            anchors.topMargin: 24
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 48
            height: 48

            Repeater {
                model: [qsTr("Send"), qsTr("Receive")]

                delegate: Item {
                    id: tab
                    required property int index
                    required property string modelData
                    readonly property bool selected: root.viewModel && root.viewModel.tabIndex === tab.index

                    objectName: tab.index === 0 ? "sendTab" : "receiveTab"
                    width: tabs.width / 2
                    height: tabs.height
                    activeFocusOnTab: true
                    Accessible.role: Accessible.PageTab
                    Accessible.name: tab.modelData
                    Accessible.selected: tab.selected
                    Accessible.onPressAction: root.viewModel.selectTab(tab.index)
                    Keys.onSpacePressed: root.viewModel.selectTab(tab.index)

                    DefaultText {
                        anchors.centerIn: parent
                        text: tab.modelData
                        style: tab.selected ? AppStyles.paragraph01SemiBold.copyWith(MyColors.alternativeViolet600)
                                            : AppStyles.paragraph01.copyWith(MyColors.neutralGrey700)
                    }

                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: tab.selected ? 3 : 1
                        color: tab.selected ? MyColors.alternativeViolet600 : MyColors.neutralGrey200
                    }

                    FocusRing {
                        target: tab
                        shown: tab.activeFocus
                    }

                    TapHandler {
                        onTapped: root.viewModel.selectTab(tab.index)
                    }
                }
            }
        }

        Loader {
            id: receiveView
            objectName: "sendReceiveTab"
            anchors.top: tabs.bottom
            anchors.topMargin: 16
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 48
            active: root.viewModel && root.viewModel.tabIndex === 1
            source: state.receiveViewSource
            onLoaded: {
                // The view is the tab's size, not its own dialog's: a Loader leaves a
                // size bound in the loaded item as it is.
                item.width = Qt.binding(() => receiveView.width)
                item.height = Qt.binding(() => receiveView.height)
                for (const name of ["currency", "assetType", "network"]) {
                    if (name in item)
                        item[name] = root[name]
                }
                // The receive view's "Cancel" closes the Send dialog that holds it.
                if ("cancelRequested" in item)
                    item.cancelRequested.connect(root.viewModel.cancel)
            }
        }

        Loader {
            id: sendPage
            anchors.top: tabs.bottom
            anchors.topMargin: 16
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 48
            active: root.viewModel && root.viewModel.tabIndex === 0
            focus: true
            sourceComponent: SendPage {
                viewModel: root.viewModel
            }
        }
    }
}
