import QtQuick
import QtQuick.Window
import Qt.labs.lottieqt
import Korvalent

// A Lottie animation fitted into this item's size. The player lays an animation
// out at the size it was drawn for, so it is scaled here; its picture is painted
// at the size shown (textureSize), so that no renderer resamples it: scaled as a
// picture, the software renderer leaves its edges jagged.
Item {
    id: root

    property url source
    property real naturalWidth: 100
    property real naturalHeight: 100
    property bool loops: false
    property bool autoPlay: true
    readonly property alias animation: player
    readonly property int status: player.status

    signal finished()

    clip: true

    LottieAnimation {
        id: player
        objectName: "lottiePlayer"
        width: root.naturalWidth
        height: root.naturalHeight
        transformOrigin: Item.TopLeft
        scale: Math.min(root.width / root.naturalWidth, root.height / root.naturalHeight)
        x: (root.width - root.naturalWidth * scale) / 2
        y: (root.height - root.naturalHeight * scale) / 2
        textureSize: Qt.size(Math.max(1, Math.ceil(root.naturalWidth * scale * Screen.devicePixelRatio)),
                             Math.max(1, Math.ceil(root.naturalHeight * scale * Screen.devicePixelRatio)))
        source: root.source
        loops: root.loops ? Animation.Infinite : 1
        autoPlay: root.autoPlay
        onFinished: root.finished()
    }
}
