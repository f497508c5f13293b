import QtQuick
import QtQuick.Controls.Basic
import Korvalent

// The figures block of the coin details: the price chart over the three figure
// cards (market capitalisation, 24 h volume, circulating supply).
Column {
    id: root

    required property MarketViewModel viewModel

    objectName: "coinsGraph"
    spacing: 24

    GraphShape {
        id: chart
        objectName: "graphShape"
        width: root.width
        height: root.width / 3
        points: root.viewModel.graphSpots
        range: root.viewModel.graphFilter
        lineWidth: 3 * Design.sx
        gridWidth: 1 * Design.sx
        tooltipFont: AppStyles.paragraph04.font
        labelFont: AppStyles.paragraph04.font
        Accessible.role: Accessible.Chart
        Accessible.name: chart.tooltipText.length > 0 ? chart.tooltipText
                                                       : root.viewModel.graphFilters[root.viewModel.graphFilter]
    }

    Flickable {
        id: figuresScroll
        objectName: "coinFigures"
        width: root.width
        // As tall as its cards: it scrolls sideways only, so nothing may be cut below.
        height: figuresRow.height
        contentWidth: figuresRow.width
        contentHeight: height
        clip: true
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentWidth > width
        // Right to left the cards run from the row's right end: shown from there, so
        // that the first card is read whole and the row scrolls towards its last.
        contentX: ControlRules.rightToLeft ? Math.max(0, contentWidth - width) : 0

        Row {
            id: figuresRow
            spacing: 14
            Repeater {
                model: root.viewModel.figures
                delegate: Rectangle {
                    required property var modelData
                    objectName: "coinFigure" + modelData.value
                    // Wide enough for its title on one line; the row scrolls sideways when
                    // the three do not fit.
                    width: Math.max(220, (root.width - 28) / 3, Math.min(Math.ceil(titleWidth.advanceWidth(titleText.shownText)) + 1, 360) + 40)
                    height: Math.max(90, figure.implicitHeight + 24)
                    radius: 12
                    color: "white"
                    border.width: 1
                    border.color: MyColors.neutralGrey200
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.title + " " + modelData.value

                    FontMetrics {
                        id: titleWidth
                        font: titleText.shownFont
                    }

                    Column {
                        id: figure
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 20
                        anchors.rightMargin: 20
                        spacing: 6
                        // A title longer than the widest card takes a second line
                        // rather than losing its end; the card and the row grow with it.
                        DefaultText {
                            id: titleText
                            objectName: "coinFigureTitle"
                            width: parent.width
                            text: modelData.title
                            style: AppStyles.paragraph01
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        DefaultText {
                            width: parent.width
                            text: modelData.value
                            style: AppStyles.paragraph02
                            wrapMode: Text.NoWrap
                            textDirection: Qt.LeftToRight
                        }
                    }
                }
            }
        }
    }
}
