import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The history shared with the chosen beneficiary, one group per local day.
Item {
    id: root

    required property var viewModel

    objectName: "mutualTransactionList"

    Column {
        objectName: "mutualEmptyState"
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        visible: root.viewModel.mutualTransactions.count === 0

        Gap { size: 24 }

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/assets/images/no-transactions-image.png"
            // The picture gives up its room first: the line below it keeps clear of
            // the buttons under the list.
            readonly property real side: Math.max(0, Math.min(140, root.height - 24 - 16 - emptyGap.size
                                                                   - emptyText.height))
            width: side
            height: side
            sourceSize.width: 280
            sourceSize.height: 280
            fillMode: Image.PreserveAspectFit
        }

        Gap { size: 16 }

        DefaultText {
            id: emptyText
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            text: qsTr("No mutual transactions found")
            style: AppStyles.paragraph03
            horizontalAlignment: Text.AlignHCenter
        }

        // As far from "Edit Contact" below as the buttons stand from each other.
        Gap {
            id: emptyGap
            size: 16
        }
    }

    ListView {
        id: list
        anchors.fill: parent
        visible: root.viewModel.mutualTransactions.count > 0
        clip: true
        topMargin: 16
        bottomMargin: 16
        // Each day's heading clear of the last row of the day before, at any window height.
        spacing: Math.max(20, 16 * Design.sy)
        boundsBehavior: Flickable.StopAtBounds
        model: root.viewModel.mutualTransactions

        ScrollBar.vertical: ScrollBar {
            policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        delegate: Column {
            id: group

            required property int index
            required property string day
            required property var transactions

            width: list.width

            DefaultText {
                width: parent.width
                text: group.day
                style: AppStyles.paragraph04SemiBold.copyWith(MyColors.neutralGrey700)
                capitalizeFirst: false
            }

            Gap { size: 8 * Design.sy }

            Rectangle {
                width: parent.width
                height: Math.max(1, Design.sy)
                color: MyColors.neutralGrey200
            }

            Gap { size: 16 }

            Column {
                width: parent.width
                spacing: Math.max(8, 14 * Design.sy)

                Repeater {
                    model: group.transactions

                    delegate: FocusScope {
                        id: row

                        required property int index
                        required property var modelData

                        objectName: "mutualTransactionRow" + group.index + "_" + index
                        width: parent.width
                        height: Math.max(36, texts.implicitHeight)
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.category + " " + modelData.description + " " + modelData.amount
                        Keys.onReturnPressed: root.viewModel.openTransaction(group.index, index)
                        Keys.onSpacePressed: root.viewModel.openTransaction(group.index, index)

                        FocusRing {
                            target: parent
                            cornerRadius: 8
                            control: parent
                        }

                        // At the row's start, mirrored with the dialog: the texts stand
                        // between it and the amount at the end.
                        Image {
                            id: icon
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            source: row.modelData.icon
                            width: 36
                            height: 36
                            sourceSize.width: 72
                            sourceSize.height: 72
                        }

                        Column {
                            id: texts
                            anchors.left: icon.right
                            anchors.leftMargin: 10
                            anchors.right: amount.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2 * Design.sy

                            DefaultText {
                                width: parent.width
                                text: row.modelData.category
                                style: AppStyles.paragraph03.copyWith("black")
                                wrapMode: Text.NoWrap
                                elide: Text.ElideRight
                            }

                            DefaultText {
                                width: parent.width
                                text: row.modelData.description
                                style: AppStyles.paragraph02SemiBold.copyWith("black")
                                capitalizeFirst: false
                                wrapMode: Text.NoWrap
                                elide: Text.ElideRight
                            }
                        }

                        DefaultText {
                            id: amount
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.amount
                            style: row.modelData.receive ? AppStyles.paragraph02SemiBold.copyWith(MyColors.successGreen500)
                                                         : AppStyles.paragraph02SemiBold
                            capitalizeFirst: false
                            wrapMode: Text.NoWrap
                            textDirection: Qt.LeftToRight
                        }

                        TapHandler {
                            onTapped: root.viewModel.openTransaction(group.index, row.index)
                        }
                    }
                }
            }
        }
    }
}
