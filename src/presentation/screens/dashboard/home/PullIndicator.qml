import QtQuick
import Korvalent

// The pull to refresh's indicator: it grows and turns with the pull and is gone
// when no pull is under way.
Rectangle {
    id: root

    property real progress: 0

    visible: root.progress > 0
    y: -height + root.progress * (height + 16)
    width: 36
    height: 36
    radius: 18
    color: MyColors.white
    border.color: MyColors.neutralGrey300
    opacity: Math.min(1, root.progress * 1.5)
    Accessible.role: Accessible.ProgressBar

    Text {
        anchors.centerIn: parent
        text: "\u21bb"
        font.pixelSize: 20
        color: MyColors.alternativeViolet600
        rotation: root.progress * 270
    }
}
