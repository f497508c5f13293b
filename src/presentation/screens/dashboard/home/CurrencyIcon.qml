import QtQuick
import Korvalent

// A currency's icon with, for a token, its network's icon at the lower right.
Item {
    id: root

    property url source
    property url badgeSource
    property real size: 45
    property real badgeSize: 18

    width: size
    height: size

    NetworkImage {
        anchors.fill: parent
        source: root.source
        fallbackSource: "qrc:/assets/images/currency_placeholder.png"
    }

    NetworkImage {
        visible: root.badgeSource.toString() !== ""
        width: root.badgeSize
        height: root.badgeSize
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        source: root.badgeSource
        fallbackSource: "qrc:/assets/images/currency_placeholder.png"
    }
}
