import QtQuick
import Korvalent

// A currency's icon from its address, with an optional network badge at its
// lower right. A grey disc stands in while the address is empty, refused or failed.
Item {
    id: root

    property string source
    property string badgeSource
    property real size: 32
    property real badgeSize: 14

    implicitWidth: size
    implicitHeight: size

    NetworkImage {
        id: icon
        anchors.fill: parent
        source: root.source
        fallback: Rectangle {
            radius: width / 2
            color: MyColors.neutralGrey100
        }
    }

    NetworkImage {
        visible: root.badgeSource !== ""
        source: root.badgeSource
        collapseOnFailure: true
        width: root.badgeSize
        height: root.badgeSize
        x: root.width - width * 0.75
        y: root.height - height * 0.75
    }
}
