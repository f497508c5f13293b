import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The wallet-type chooser over the add-by-address dialog: the session's
// currencies, searchable by code and name.
Item {
    id: root

    readonly property var viewModel: state.viewModel
    property int dialogHandle: 0

    objectName: "networksBottomSheet"
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Wallet Type")
    width: Math.min(444, Design.windowWidth - 32)
    height: root.viewModel.walletTypeSheetHeight(column.implicitHeight + 24, root.viewModel.chooserRoom,
                                                 Design.windowHeight)
    LayoutMirroring.enabled: ControlRules.rightToLeft
    LayoutMirroring.childrenInherit: true

    ContactsState {
        id: state
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "white"
        border.width: 1
        border.color: MyColors.neutralGrey400
    }

    Flickable {
        id: list
        objectName: "walletTypeScroll"
        // The title, the close button and the search scroll with the rows.
        anchors.fill: parent
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
            policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        FocusInFrame {
            frame: list
        }

        Column {
            id: column
            x: 16
            width: parent.width - 32

            Item {
                width: parent.width
                height: Math.max(title.implicitHeight, closeButton.implicitHeight)

                DefaultText {
                    id: title
                    // At the start of the line, beside the close button at its end:
                    // both change sides together in Arabic and Urdu.
                    anchors.left: parent.left
                    anchors.right: closeButton.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Wallet Type")
                    style: AppStyles.heading06SemiBold
                }

                IconButton {
                    id: closeButton
                    objectName: "walletTypeCloseButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    iconSource: "qrc:/assets/images/close-icon.png"
                    Accessible.name: qsTr("Close")
                    onClicked: root.viewModel.closeWalletTypeChooser()
                }
            }

            Gap { size: 12 }

            PrimaryInputField {
                id: search
                objectName: "walletTypeSearchField"
                width: parent.width
                height: 56
                focus: true
                hintText: qsTr("Search wallets")
                filled: true
                fillColor: MyColors.backgroundColor
                cornerRadius: 12
                Accessible.name: qsTr("Search wallets")
                onEdited: text => root.viewModel.searchCurrency(text)
                Component.onCompleted: forceActiveFocus()
            }

            Gap { size: 8 }

            Repeater {
                model: root.viewModel.walletTypes

                delegate: Column {
                    id: entry

                    required property int index
                    required property string name
                    required property string icon
                    required property bool isToken
                    required property string network
                    required property string networkIcon
                    required property string coin

                    width: column.width

                    Rectangle {
                        width: parent.width
                        height: 2
                        visible: entry.index > 0
                        color: MyColors.neutralGrey200
                    }

                    Gap { size: entry.index > 0 ? 16 : 0 }

                    FocusScope {
                        objectName: "walletTypeRow" + entry.index
                        width: parent.width
                        height: 44
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: entry.name
                        Keys.onReturnPressed: root.viewModel.chooseWalletType(entry.index)
                        Keys.onSpacePressed: root.viewModel.chooseWalletType(entry.index)

                        FocusRing {
                            target: parent
                            cornerRadius: 8
                            control: parent
                        }

                        Row {
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 12

                            Item {
                                width: 44
                                height: 44

                                HistoryCoinIcon {
                                    size: 44
                                    source: entry.icon
                                    code: entry.coin
                                }

                                CurrencyBadge {
                                    x: parent.width - width + 2
                                    y: parent.height - height + 2
                                    size: 16
                                    source: entry.networkIcon
                                }
                            }

                            DefaultText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: entry.name
                                style: AppStyles.paragraph03SemiBold
                                capitalizeFirst: false
                                wrapMode: Text.NoWrap
                            }

                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: entry.isToken
                                width: chip.implicitWidth + 8 * Design.sx
                                height: chip.implicitHeight + 4 * Design.sy
                                radius: 4 * Design.sr
                                color: MyColors.neutralGrey100

                                DefaultText {
                                    id: chip
                                    anchors.centerIn: parent
                                    text: entry.network
                                    style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey700)
                                    capitalizeFirst: false
                                    wrapMode: Text.NoWrap
                                }
                            }
                        }

                        TapHandler {
                            onTapped: root.viewModel.chooseWalletType(entry.index)
                        }

                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                    }

                    Gap { size: 16 }
                }
            }
        }
    }
}
