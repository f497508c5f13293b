import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// Where the user can be paid in one currency: its address ("External") and, for
// a centralized wallet, the user name ("Internal"). The Send dialog's "Receive"
// tab holds this view; "Cancel" asks its holder to close.
Rectangle {
    id: root

    property string coin
    property string network
    property string type
    // The Send dialog hands its currency over under these names.
    property alias currency: root.coin
    property alias assetType: root.type
    readonly property ReceiveState receiveState: receiveModel

    signal cancelRequested()

    objectName: "receiveView"
    width: WalletLayout.receiveWidth
    // Its natural height, counted from its parts; a holder that has less room gives
    // it a smaller one, and then the address page scrolls between the tab bar and
    // "Cancel".
    implicitHeight: (tabBar.visible ? tabBar.height + 16 : 0) + external.implicitHeight + 16 + cancel.height + 32
    radius: 16
    color: MyColors.white

    ReceiveState {
        id: receiveModel
        coin: root.coin
        network: root.network
        type: root.type
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 16

        Rectangle {
            id: tabBar
            objectName: "receiveTabs"
            visible: receiveModel.showsTabs
            width: parent.width
            height: 55
            radius: 16
            border.color: MyColors.neutralGrey400
            border.width: 1
            LayoutMirroring.enabled: WalletLayout.rightToLeft
            LayoutMirroring.childrenInherit: true

            Row {
                anchors.fill: parent
                anchors.margins: 4
                Repeater {
                    model: [qsTr("External"), qsTr("Internal")]
                    delegate: Rectangle {
                        id: tab
                        required property string modelData
                        required property int index
                        readonly property bool selected: receiveModel.viewModel.tabIndex === index
                        objectName: index === 0 ? "receiveTabExternal" : "receiveTabInternal"
                        width: (tabBar.width - 8) / 2
                        height: tabBar.height - 8
                        radius: 12
                        color: selected ? MyColors.alternativeViolet600 : "transparent"
                        activeFocusOnTab: true
                        Accessible.role: Accessible.PageTab
                        Accessible.name: modelData
                        Accessible.checked: selected
                        Keys.onSpacePressed: receiveModel.viewModel.tabIndex = index
                        Keys.onReturnPressed: receiveModel.viewModel.tabIndex = index
                        DefaultText {
                            anchors.centerIn: parent
                            text: tab.modelData
                            style: AppStyles.paragraph02SemiBold.copyWith(tab.selected ? MyColors.white
                                                                                       : MyColors.neutralGrey900)
                        }
                        FocusRing { target: tab; cornerRadius: 12; control: tab }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: receiveModel.viewModel.tabIndex = tab.index
                        }
                    }
                }
            }
        }

        SwipeView {
            id: pages
            objectName: "receivePages"
            // The tab bar switches the pages; the view itself is no Tab stop.
            focusPolicy: Qt.NoFocus
            activeFocusOnTab: false
            width: parent.width
            height: Math.max(external.implicitHeight - Math.max(0, root.implicitHeight - root.height), 10)
            clip: true
            interactive: receiveModel.showsTabs
            currentIndex: receiveModel.showsTabs ? receiveModel.viewModel.tabIndex : 0
            onCurrentIndexChanged: if (receiveModel.showsTabs) receiveModel.viewModel.tabIndex = currentIndex
            // The strip itself runs left to right in every language: laid out right
            // to left, it kept its old offset when the window was resized and
            // snapped to the other page. The pages mirror their own rows.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            // The page not shown is hidden, except while the view swipes: it then
            // neither takes Tab nor is reported to screen readers as showing.
            ExternalReceiveTab {
                id: external
                receiveState: receiveModel
                visible: SwipeView.isCurrentItem || pages.contentItem.moving
            }

            Loader {
                visible: SwipeView.isCurrentItem || pages.contentItem.moving
                active: receiveModel.showsTabs
                sourceComponent: UsernameCard {
                    receiveState: receiveModel
                }
            }
        }

        SecondaryButton {
            id: cancel
            objectName: "receiveCancel"
            width: parent.width
            buttonWidth: parent.width
            buttonHeight: 50
            text: qsTr("Cancel")
            onClicked: root.cancelRequested()
        }
    }
}
