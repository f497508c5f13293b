import QtQuick
import QtQuick.Templates as T
import Korvalent

// The outlined button for dark or coloured backgrounds. Its label is `text`;
// `clicked` is its action.
T.AbstractButton {
    id: root

    // Negative: as wide as the window, 50 high.
    property real buttonWidth: -1
    property real buttonHeight: -1
    property color borderColor: "white"
    property color textColor: "white"
    // Unset: paragraph01SemiBold in textColor.
    property var textStyle
    // The label's width on one line, for a holder that sizes the button to it.
    readonly property real labelWidth: label.implicitWidth

    objectName: "outlineButton"
    implicitWidth: metrics.width
    implicitHeight: metrics.height
    padding: 0
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.45
    Accessible.name: TextHelper.capitalizeFirst(root.text)

    ButtonMetrics {
        id: metrics
        kind: ButtonMetrics.Outline
        requestedWidth: root.buttonWidth
        requestedHeight: root.buttonHeight
    }

    HoverHandler {
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    background: Rectangle {
        radius: metrics.radius
        color: "transparent"
        border.width: 1
        border.color: root.borderColor

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.textColor
            opacity: root.down ? 0.14 : root.hovered ? 0.08 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }

        FocusRing {
            target: parent
            cornerRadius: parent.radius
            control: root
        }
    }

    contentItem: Item {
        DefaultText {
            id: label
            objectName: "buttonLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            // A tall script's letters (Nastaliq) keep off the button's border:
            // centred by them, not by the line.
            anchors.verticalCenter: lineCount === 1 && ControlRules.lettersPastLine(shownText, shownFont)
                                    ? undefined : parent.verticalCenter
            y: ControlRules.labelTop(shownText, shownFont, parent.height, height, baselineOffset)
            width: Math.max(0, parent.width - 16)
            text: root.text
            style: ControlRules.fittedLabelStyle(root.textStyle !== undefined && root.textStyle !== null
                                                 ? root.textStyle : metrics.labelStyle.copyWith(root.textColor),
                                                 shownText, parent.height)
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
