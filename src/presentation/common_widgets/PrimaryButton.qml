import QtQuick
import QtQuick.Templates as T
import Korvalent

// The filled button. Its label is `text`; `clicked` is its action.
T.AbstractButton {
    id: root

    property color fillColor: MyColors.alternativeViolet600
    property int size: ButtonSize.Large
    property int buttonState: ButtonState.Normal
    // Negative: the size's own measure.
    property real buttonWidth: -1
    property real buttonHeight: -1
    // Grows past its width when its label needs more on one line (a language
    // with longer words than the width was made for).
    property bool fitsLabel: false

    objectName: "primaryButton"
    implicitWidth: root.fitsLabel ? Math.max(metrics.width, Math.ceil(label.implicitWidth) + 2 * Math.max(metrics.spacerWidth, 16))
                                  : metrics.width
    implicitHeight: metrics.height
    padding: 0
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.45
    Accessible.name: TextHelper.capitalizeFirst(root.text)

    ButtonMetrics {
        id: metrics
        kind: ButtonMetrics.Primary
        size: root.size
        requestedWidth: root.buttonWidth
        requestedHeight: root.buttonHeight
    }

    HoverHandler {
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    background: Rectangle {
        radius: metrics.radius
        color: root.fillColor

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "white"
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
            width: Math.max(0, parent.width - 2 * metrics.spacerWidth)
            text: root.text
            style: ControlRules.fittedLabelStyle(metrics.labelStyle.copyWith("white"), shownText, parent.height)
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
