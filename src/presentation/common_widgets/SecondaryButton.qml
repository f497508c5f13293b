import QtQuick
import QtQuick.Templates as T
import Korvalent

// The violet-outlined button. Its label is `text`; `clicked` is its action.
T.AbstractButton {
    id: root

    property int size: ButtonSize.Large
    property int buttonState: ButtonState.Normal
    // Negative: the size's own measure.
    property real buttonWidth: -1
    property real buttonHeight: -1

    objectName: "secondaryButton"
    implicitWidth: metrics.width
    implicitHeight: metrics.height
    padding: 0
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.45
    Accessible.name: TextHelper.capitalizeFirst(root.text)

    ButtonMetrics {
        id: metrics
        kind: ButtonMetrics.Secondary
        size: root.size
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
        border.color: MyColors.alternativeViolet600

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: MyColors.alternativeViolet600
            opacity: root.down ? 0.12 : root.hovered ? 0.06 : 0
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
            objectName: "buttonLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            // A tall script's letters (Nastaliq) keep off the button's border:
            // centred by them, not by the line.
            anchors.verticalCenter: lineCount === 1 && ControlRules.lettersPastLine(shownText, shownFont)
                                    ? undefined : parent.verticalCenter
            y: ControlRules.labelTop(shownText, shownFont, parent.height, height, baselineOffset)
            width: Math.max(0, parent.width - 2 * metrics.spacerWidth)
            text: root.text
            style: ControlRules.fittedLabelStyle(metrics.labelStyle.copyWith(MyColors.alternativeViolet600), shownText,
                                                 parent.height)
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
