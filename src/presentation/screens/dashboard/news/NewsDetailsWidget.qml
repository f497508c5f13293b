import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Korvalent

// The article grid. Cells are made as they scroll into view; pulling the grid
// down past its top asks for the list again.
GridView {
    id: grid

    property NewsViewModel viewModel
    readonly property real innerWidth: Math.max(0, width - 2 * (viewModel ? viewModel.horizontalInset : 16))
    readonly property real cardHeight: viewModel ? cellWidth / viewModel.cellAspect : 0

    objectName: "newsGrid"
    clip: true
    leftMargin: viewModel ? viewModel.horizontalInset : 16
    rightMargin: leftMargin
    topMargin: 16
    bottomMargin: 16
    cellWidth: viewModel ? Math.floor(innerWidth / viewModel.columns) : innerWidth
    cellHeight: cardHeight + (viewModel ? viewModel.rowGap : 50)
    model: viewModel ? viewModel.articles : null
    boundsBehavior: Flickable.DragOverBounds
    keyNavigationEnabled: true
    activeFocusOnTab: true
    Accessible.role: Accessible.List
    Accessible.name: qsTr("News")
    ScrollBar.vertical: ScrollBar {}

    onVerticalOvershootChanged: if (dragging) pull.dragged(-verticalOvershoot)
    onDraggingChanged: if (!dragging) pull.released()
    Component.onCompleted: pull.watch(grid)

    PullRefresh {
        id: pull
        onRefreshRequested: if (grid.viewModel) grid.viewModel.getNewsList()
    }

    PullIndicator {
        objectName: "newsRefreshIndicator"
        // Over the grid's frame, not in its content: the indicator stays at the top while the cells move.
        parent: grid
        anchors.fill: parent
        pull: pull
    }

    delegate: T.AbstractButton {
        id: cell

        required property int index
        required property string title
        required property string age
        required property string imageUrl

        objectName: "newsCell" + index
        width: grid.cellWidth
        height: grid.cardHeight
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        Accessible.role: Accessible.Link
        Accessible.name: cell.title + (cell.age.length > 0 ? ", " + ageLabel.shownText : "")
        onClicked: grid.viewModel.openArticle(index)

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }

        background: Rectangle {
            radius: 10
            color: MyColors.alternativeViolet600
            opacity: cell.down ? 0.10 : cell.hovered ? 0.04 : 0

            FocusRing {
                target: parent
                cornerRadius: parent.radius
                control: cell
            }
        }

        contentItem: Item {
            Row {
                id: line
                anchors.fill: parent
                spacing: 12
                LayoutMirroring.enabled: ControlRules.rightToLeft
                LayoutMirroring.childrenInherit: true

                NewsPicture {
                    id: picture
                    source: cell.imageUrl
                    boxHeight: Math.min(grid.viewModel ? grid.viewModel.pictureHeight : 200, cell.height)
                    maxWidth: Math.max(0, line.width - 12 - 80)
                }

                Item {
                    width: Math.min(grid.viewModel ? grid.viewModel.titleWidth : 265,
                                    Math.max(0, line.width - (picture.width > 0 ? picture.width + line.spacing : 0)))
                    height: cell.height

                    DefaultText {
                        objectName: "newsTitle"
                        anchors.top: parent.top
                        width: parent.width
                        text: cell.title
                        wholeContent: true
                        style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey700)
                        elide: Text.ElideRight
                        maximumLineCount: Math.max(1, Math.floor((parent.height - ageLabel.height) / 20))
                    }

                    DefaultText {
                        id: ageLabel
                        objectName: "newsAge"
                        anchors.bottom: parent.bottom
                        width: parent.width
                        text: cell.age
                        // The secondary grey of the other screens' second lines.
                        style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey500)
                        maximumLineCount: 1
                    }
                }
            }
        }
    }
}
