import QtQuick
import Korvalent

// A coin's picture from its web address through the shared image loader, with the
// neutral coin in its place while the address is refused, empty or broken.
Item {
    id: root

    property string source
    readonly property bool failed: picture.failed

    implicitWidth: 50
    implicitHeight: 50

    NetworkImage {
        id: picture
        objectName: "coinIconImage"
        anchors.fill: parent
        source: root.source
        fallbackSource: "qrc:/assets/images/coin_placeholder.png"
    }
}
