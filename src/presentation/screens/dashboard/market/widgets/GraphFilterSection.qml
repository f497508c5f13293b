import QtQuick
import QtQuick.Templates as T
import Korvalent

// The range pills "1D" and "1W": the chosen one filled violet.
Rectangle {
    id: root

    required property MarketViewModel viewModel

    objectName: "graphFilterSection"
    implicitWidth: (Design.isDesktop ? 240 : 530) * Design.sx
    implicitHeight: Design.isDesktop ? 55 : 50
    radius: 16
    color: "transparent"
    border.width: 1
    border.color: MyColors.neutralGrey400

    Row {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        clip: true

        Repeater {
            model: root.viewModel.graphFilters
            delegate: T.AbstractButton {
                id: pill
                required property int index
                required property string modelData
                readonly property bool chosen: root.viewModel.graphFilter === pill.index
                objectName: "graphPill_" + pill.modelData
                anchors.verticalCenter: parent.verticalCenter
                width: (Design.isDesktop ? 110 : 245) * Design.sx
                height: 45
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: pill.modelData
                Accessible.checkable: true
                Accessible.checked: pill.chosen
                onClicked: root.viewModel.onGraphFilterClicked(pill.index)
                Keys.onReturnPressed: root.viewModel.onGraphFilterClicked(pill.index)
                Keys.onEnterPressed: root.viewModel.onGraphFilterClicked(pill.index)

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }

                background: Rectangle {
                    radius: 12
                    color: pill.chosen ? MyColors.alternativeViolet600 : "transparent"
                    FocusRing {
                        target: parent
                        cornerRadius: 12
                        control: pill
                    }
                }

                contentItem: DefaultText {
                    text: pill.modelData
                    style: AppStyles.paragraph02SemiBold.copyWith(pill.chosen ? "white" : "black")
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.NoWrap
                }
            }
        }
    }
}
