import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Korvalent

// One coin of the market list: picture, price and change, name, the range pills,
// the chart and figures, and the description. Shown in the list card's place.
Rectangle {
    id: root

    required property MarketViewModel viewModel
    readonly property real sideMargin: Design.isDesktop ? 50 : Design.isTablet ? 30 : 30 * Design.sy

    objectName: "marketDetails"
    color: MyColors.neutralGrey50

    Component.onCompleted: root.viewModel.detailsShown()

    PullRefresh {
        id: pull
        onRefreshRequested: root.viewModel.getCoinDetails()
    }

    Row {
        id: headerRow
        objectName: "marketDetailsHeader"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: root.sideMargin
        anchors.topMargin: 24
        // Clear of the back button's focus ring, which stands outside the button.
        spacing: FocusRingRules.gap + FocusRingRules.strokeWidth + 6

        IconButton {
            id: backButton
            objectName: "marketBackButton"
            anchors.verticalCenter: parent.verticalCenter
            iconSource: "qrc:/assets/images/back_arrow.png"
            iconSize: 28
            rotation: ControlRules.rightToLeft ? 180 : 0
            Accessible.name: qsTr("Market")
            onClicked: root.viewModel.clearSelectedCoin()
            Keys.onReturnPressed: root.viewModel.clearSelectedCoin()
            Keys.onEnterPressed: root.viewModel.clearSelectedCoin()
            Component.onCompleted: backButton.forceActiveFocus()
        }

        DefaultText {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Market")
            style: AppStyles.heading05SemiBold
            wrapMode: Text.NoWrap
        }
    }

    Rectangle {
        id: card
        objectName: "coinDetailsCard"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: headerRow.bottom
        anchors.bottom: parent.bottom
        anchors.leftMargin: root.sideMargin
        anchors.rightMargin: root.sideMargin
        anchors.topMargin: 16
        anchors.bottomMargin: 24
        visible: root.viewModel.hasDetails
        color: "white"
        radius: 16
        border.width: 1
        border.color: MyColors.neutralGrey300

        Flickable {
            id: scroll
            objectName: "coinDetailsScroll"
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            contentWidth: width
            contentHeight: content.height + 48
            boundsBehavior: Flickable.DragOverBounds
            ScrollBar.vertical: ScrollBar {
                policy: scroll.contentHeight > scroll.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }
            onVerticalOvershootChanged: if (dragging) pull.dragged(-verticalOvershoot)
            onDraggingChanged: if (!dragging) pull.released()
            Component.onCompleted: pull.watch(scroll)

            Column {
                id: content
                x: 24
                y: 24
                width: scroll.width - 48
                spacing: 24

                Item {
                    id: topRow
                    width: parent.width
                    height: Math.max(picture.height, titles.height, pills.height)

                    CoinIcon {
                        id: picture
                        objectName: "coinDetailsImage"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: 60
                        height: 60
                        source: root.viewModel.detailsImage
                    }

                    Column {
                        id: titles
                        anchors.left: picture.right
                        anchors.leftMargin: 16
                        anchors.right: pills.left
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4

                        Row {
                            spacing: 10
                            // The price and its change stand on one baseline, the arrow on the change's letters.
                            DefaultText {
                                id: price
                                objectName: "coinDetailsPrice"
                                text: root.viewModel.detailsPriceText
                                style: AppStyles.heading05Bold
                                wrapMode: Text.NoWrap
                                textDirection: Qt.LeftToRight
                            }
                            Image {
                                y: change.y + change.baselineOffset + changeInk.y + changeInk.height / 2 - height / 2
                                readonly property rect changeInk: changeMetrics.tightBoundingRect(change.shownText)
                                FontMetrics {
                                    id: changeMetrics
                                    font: change.shownFont
                                }
                                width: 16
                                height: 16
                                sourceSize.width: 32
                                sourceSize.height: 32
                                source: root.viewModel.detailsFalling ? "qrc:/assets/images/red_vector.png"
                                                                      : "qrc:/assets/images/green-vector.png"
                            }
                            DefaultText {
                                id: change
                                objectName: "coinDetailsChange"
                                anchors.baseline: price.baseline
                                text: root.viewModel.detailsChangeText
                                style: AppStyles.paragraph02SemiBold.copyWith(
                                           root.viewModel.detailsFalling ? MyColors.errorRed500
                                                                         : MyColors.successGreen500)
                                wrapMode: Text.NoWrap
                                textDirection: Qt.LeftToRight
                            }
                        }

                        DefaultText {
                            objectName: "coinDetailsName"
                            width: parent.width
                            text: root.viewModel.detailsName
                            style: AppStyles.paragraph02.copyWith(MyColors.neutralGrey700)
                            elide: Text.ElideRight
                            wrapMode: Text.NoWrap
                        }
                    }

                    GraphFilterSection {
                        id: pills
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        viewModel: root.viewModel
                    }
                }

                CoinsGraph {
                    width: parent.width
                    viewModel: root.viewModel
                }

                DefaultText {
                    objectName: "coinAboutTitle"
                    width: parent.width
                    text: root.viewModel.aboutTitle
                    style: AppStyles.heading05SemiBold
                }

                DefaultText {
                    objectName: "coinDescription"
                    width: parent.width
                    visible: text.length > 0
                    text: root.viewModel.descriptionText
                    wholeContent: true
                    style: AppStyles.paragraph01.copyWith(MyColors.neutralGrey900)
                    maximumLineCount: root.viewModel.isDescriptionExpanded ? 0 : 5
                }

                T.AbstractButton {
                    id: readMore
                    objectName: "coinReadMore"
                    visible: root.viewModel.showReadMore
                    implicitWidth: implicitContentWidth
                    implicitHeight: implicitContentHeight
                    focusPolicy: Qt.StrongFocus
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Read more")
                    onClicked: root.viewModel.expandDescription()
                    Keys.onReturnPressed: root.viewModel.expandDescription()
                    Keys.onEnterPressed: root.viewModel.expandDescription()

                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }

                    contentItem: DefaultText {
                        text: qsTr("Read more")
                        style: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey700)
                        wrapMode: Text.NoWrap
                        FocusRing {
                            target: parent
                            cornerRadius: 4
                            control: readMore
                        }
                    }
                }
            }
        }

        PullIndicator {
            objectName: "coinDetailsRefreshIndicator"
            anchors.fill: scroll
            pull: pull
        }
    }
}
