import QtQuick
import Qt.labs.lottieqt
import Korvalent

// The small box that covers a backend call the user waits for.
Item {
    id: root

    property int dialogHandle: -1

    objectName: "loadingDialog"
    width: 48
    height: 48
    Accessible.role: Accessible.Indicator

    BoxShadow {
        anchors.centerIn: box
        width: implicitWidth
        height: implicitHeight
        boxWidth: box.width
        boxHeight: box.height
        cornerRadius: box.radius
        blurRadius: 16
        offsetY: 8
        color: Qt.rgba(0, 0, 0, 0x19 / 255)
    }

    Rectangle {
        id: box
        objectName: "loadingBox"
        anchors.fill: parent
        radius: 6 * Design.sr
        color: "white"

        LottieBox {
            objectName: "loadingAnimation"
            anchors.centerIn: parent
            width: 24 * Design.sx
            height: 24 * Design.sy
            source: "qrc:/assets/lottie/lottie-loading-animation.json"
            naturalWidth: 100
            naturalHeight: 100
            loops: true
        }
    }
}
