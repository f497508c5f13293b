import QtQuick
import Korvalent

// A picture from the network, through the shared image loader and its caches.
// While the address is refused, empty or failed, the fallback shows instead (a
// picture or a component), never a broken frame; with collapseOnFailure it takes
// no room then.
Item {
    id: root

    property url source
    property url fallbackSource
    property Component fallback
    property bool collapseOnFailure: false
    property int fillMode: Image.PreserveAspectFit
    property real naturalWidth: 0
    property real naturalHeight: 0

    readonly property bool failed: picture.failed
    readonly property bool ready: picture.ready && image.status === Image.Ready
    readonly property bool collapsed: root.collapseOnFailure && root.failed

    implicitWidth: root.collapsed ? 0 : root.naturalWidth
    implicitHeight: root.collapsed ? 0 : root.naturalHeight
    Accessible.ignored: true

    NetworkImageSource {
        id: picture
        source: root.source
    }

    Image {
        id: image
        objectName: "networkImagePicture"
        anchors.fill: parent
        visible: picture.ready
        source: picture.imageUrl
        asynchronous: true
        cache: false
        fillMode: root.fillMode
        // Decoded at the size shown, not at the picture's own.
        sourceSize.width: Math.ceil(root.width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(root.height * Screen.devicePixelRatio)
    }

    Image {
        objectName: "networkImageFallback"
        anchors.fill: parent
        visible: root.failed && !root.collapsed && root.fallbackSource.toString().length > 0
        source: visible ? root.fallbackSource : ""
        fillMode: root.fillMode
        sourceSize.width: Math.ceil(root.width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(root.height * Screen.devicePixelRatio)
    }

    Loader {
        anchors.fill: parent
        active: root.failed && !root.collapsed && root.fallback !== null
        sourceComponent: root.fallback
    }
}
