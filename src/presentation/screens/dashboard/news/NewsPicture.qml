import QtQuick
import Korvalent

// An article's picture at its own width ratio, `boxHeight` high. Nothing shows
// while it loads; a picture that cannot be loaded takes no room at all.
Item {
    id: root

    property url source
    property real boxHeight: 200
    property real maxWidth: 10000
    readonly property bool failed: image.status === Image.Error || String(root.source).length === 0

    objectName: "newsPicture"
    height: boxHeight
    width: image.status === Image.Ready && image.implicitHeight > 0
           ? Math.min(root.maxWidth, root.boxHeight * image.implicitWidth / image.implicitHeight) : 0
    visible: width > 0
    clip: true

    Image {
        id: image
        anchors.fill: parent
        source: root.source
        asynchronous: true
        cache: true
        fillMode: Image.PreserveAspectCrop
        sourceSize.height: root.boxHeight > 0 ? root.boxHeight * 2 : 0
        Accessible.ignored: true
        layer.enabled: false
    }
}
