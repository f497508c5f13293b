import QtQuick
import Korvalent

// A coin's picture from its web address, with the neutral coin shown while the
// address is not allowed, empty, loading or broken.
Item {
    id: root

    property string source

    implicitWidth: 50
    implicitHeight: 50

    Image {
        id: fallback
        anchors.fill: parent
        source: "qrc:/assets/images/coin_placeholder.png"
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        visible: picture.status !== Image.Ready
    }

    Image {
        id: picture
        anchors.fill: parent
        source: root.source
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        visible: status === Image.Ready
    }
}
