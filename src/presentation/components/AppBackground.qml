import QtQuick
import Korvalent

// The gradient behind the framed pages, covering the whole window.
Item {
    id: root

    objectName: "appBackground"

    Image {
        anchors.fill: parent
        source: FramedPageLayout.backgroundSource
        fillMode: Image.PreserveAspectCrop
        horizontalAlignment: Image.AlignHCenter
        verticalAlignment: Image.AlignVCenter
        smooth: true
        cache: true
    }
}
