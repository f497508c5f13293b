import QtQuick
import QtQuick.Templates as T
import Korvalent

// A framed option of a filter dialog; the chosen one has a thicker violet frame.
T.AbstractButton {
    id: root

    property bool chosen: false
    property string iconSource
    property string badgeSource
    // The currency's code, shown when its icon cannot be had.
    property string code
    // The widest the option may grow (its dialog's width): a longer name is cut.
    property real maximumWidth: Infinity

    implicitHeight: 56
    implicitWidth: Math.min(row.implicitWidth + 32, maximumWidth)
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    checkable: false
    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.checkable: true
    Accessible.checked: root.chosen

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        radius: 12
        color: "white"
        border.width: root.chosen ? 2 : 1
        border.color: root.chosen ? MyColors.alternativeViolet500 : MyColors.neutralGrey200

        FocusRing {
            target: parent
            cornerRadius: parent.radius
            control: root
        }
    }

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            // Mirrored with the window: the icon at the reading start.
            HistoryCoinIcon {
                id: optionIcon
                objectName: "optionIcon"
                visible: root.iconSource !== ""
                anchors.verticalCenter: parent.verticalCenter
                size: 32
                badgeSize: 15
                source: root.iconSource
                badgeSource: root.badgeSource
                code: root.code
            }
            DefaultText {
                objectName: "optionText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, root.maximumWidth - 32
                                               - (optionIcon.visible ? optionIcon.width + row.spacing : 0))
                elide: Text.ElideRight
                text: root.text
                style: root.chosen ? AppStyles.paragraph03SemiBold : AppStyles.paragraph03
                wrapMode: Text.NoWrap
            }
        }
    }
}
