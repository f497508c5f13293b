import QtQuick
import Korvalent

// An article's picture at its own width ratio, `boxHeight` high, through the
// shared image loader and its disk cache. Nothing shows while it loads; a
// picture that cannot be loaded (or has no address) takes no room at all.
Item {
    id: root

    property url source
    property real boxHeight: 200
    property real maxWidth: 10000
    readonly property bool failed: picture.failed
    readonly property bool shown: picture.ready && image.status === Image.Ready && image.implicitHeight > 0

    objectName: "newsPicture"
    height: boxHeight
    width: root.shown ? Math.min(root.maxWidth, root.boxHeight * image.implicitWidth / image.implicitHeight) : 0
    visible: width > 0
    Accessible.ignored: true

    NetworkImageSource {
        id: picture
        source: root.source
    }

    Image {
        id: image
        anchors.fill: parent
        source: picture.ready ? picture.imageUrl : ""
        asynchronous: true
        cache: false
        fillMode: Image.PreserveAspectCrop
        // Decoded at the height shown; the width follows the picture's own ratio.
        sourceSize.height: Math.ceil(root.boxHeight * Screen.devicePixelRatio)
    }
}
