import QtQuick
import Korvalent

// A currency icon fetched from the backend's address; nothing at all shows
// while it is missing, loading or broken.
Image {
    id: root

    property real size: 18

    width: size
    height: size
    visible: status === Image.Ready
    asynchronous: true
    cache: true
    sourceSize.width: 2 * size
    sourceSize.height: 2 * size
    fillMode: Image.PreserveAspectFit
}
