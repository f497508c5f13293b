import QtQuick
import QtQuick.Templates as T
import Korvalent

// The sort header: one chip per sort column; the active one carries the arrow,
// down in its first direction and up in its second.
Item {
    id: root

    required property MarketViewModel viewModel
    // The share of the row each column takes, as the rows use them.
    required property var columnWidths

    objectName: "marketFilter"
    implicitHeight: 56

    Row {
        anchors.fill: parent
        Repeater {
            model: root.viewModel.marketsFilters
            delegate: Item {
                id: column
                required property int index
                required property string modelData
                width: root.width * root.columnWidths[index]
                height: root.height

                T.AbstractButton {
                    id: chip
                    objectName: "marketFilterChip" + column.index
                    readonly property bool active: root.viewModel.selectedFilterIndex === column.index
                    // "#" and "24h" stand as they are; the other two are catalogue texts.
                    readonly property string label: column.index === 1 ? qsTr("Market Cap")
                                                   : column.index === 2 ? qsTr("Price (USD)")
                                                   : column.modelData
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: column.index === 3 ? undefined : parent.left
                    anchors.right: column.index === 3 ? parent.right : undefined
                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    focusPolicy: Qt.StrongFocus
                    hoverEnabled: true
                    padding: 8
                    leftPadding: 12
                    rightPadding: 12
                    Accessible.role: Accessible.Button
                    Accessible.name: chip.label
                    Accessible.description: !chip.active ? ""
                                            : root.viewModel.sortsAscending(column.index, root.viewModel.isReversed)
                                              ? qsTr("Sorted ascending") : qsTr("Sorted descending")
                    onClicked: root.viewModel.onFilterClicked(column.index)
                    Keys.onReturnPressed: root.viewModel.onFilterClicked(column.index)
                    Keys.onEnterPressed: root.viewModel.onFilterClicked(column.index)

                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }

                    background: Rectangle {
                        radius: 8
                        color: chip.hovered || chip.active ? MyColors.primaryPurple50 : "transparent"
                        FocusRing {
                            target: parent
                            cornerRadius: 8
                            control: chip
                        }
                    }

                    contentItem: Row {
                        spacing: 4
                        Image {
                            objectName: "marketSortArrow"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: chip.active
                            width: 14
                            height: 14
                            sourceSize.width: 28
                            sourceSize.height: 28
                            source: "qrc:/assets/images/sort_arrow.png"
                            rotation: root.viewModel.isReversed ? 180 : 0
                        }
                        DefaultText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.label
                            style: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey700)
                            wrapMode: Text.NoWrap
                        }
                    }
                }
            }
        }
    }
}
