import QtQuick
import QtQuick.Templates as T
import Korvalent

// One tappable row of a settings list dialog, with a thin divider above every
// row but the first and a check mark at its end when `marked`.
T.AbstractButton {
    id: root

    property bool firstRow: false
    property bool marked: false
    property color fill: "white"
    property real rowHeight: 60
    default property alias content: body.data

    implicitHeight: rowHeight + (firstRow ? 0 : 1)
    // The focus ring stands outside the row: above the rows after it, which would
    // otherwise paint their fill over its lower half.
    z: activeFocus ? 1 : 0
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    // The button's own state: once a screen reader connects, Qt Quick reports the
    // button's `checked` to it in place of the attached one. Not checkable, so that
    // a press leaves it as the row's choice has it.
    checked: root.marked

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Item {
        Rectangle {
            visible: !root.firstRow
            width: parent.width
            height: 1
            color: MyColors.neutralGrey200
        }

        Rectangle {
            id: box
            y: root.firstRow ? 0 : 1
            width: parent.width
            height: root.rowHeight
            radius: 8
            color: root.fill

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: MyColors.alternativeViolet600
                opacity: root.down ? 0.10 : root.hovered ? 0.04 : 0
            }

            FocusRing {
                target: parent
                cornerRadius: parent.radius
                control: root
            }
        }
    }

    contentItem: Item {
        Item {
            id: body
            x: 12
            y: root.firstRow ? 0 : 1
            width: root.width - 24 - (mark.visible ? mark.width + 12 : 0)
            height: root.rowHeight
        }

        Image {
            id: mark
            objectName: "rowCheckMark"
            visible: root.marked
            anchors.right: parent.right
            anchors.rightMargin: 12
            y: (root.firstRow ? 0 : 1) + (root.rowHeight - height) / 2
            width: 24
            height: 24
            sourceSize.width: 48
            sourceSize.height: 48
            // The violet of the current row's names, on its pale violet or on white.
            source: "qrc:/assets/images/check_violet.svg"
        }
    }
}
