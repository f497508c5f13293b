import QtQuick
import Korvalent

// The pull to refresh's indicator, laid over a list: the app's busy animation in
// a small white box that slides down from the list's top with the pull. It is
// gone when no pull is under way, so also as soon as the refresh starts.
Item {
    id: root

    property PullRefresh pull

    visible: !!root.pull && root.pull.pulling
    // The box comes down from above the list's top edge, never over what stands above the list.
    clip: true
    Accessible.role: Accessible.Indicator
    Accessible.ignored: !root.visible

    Rectangle {
        id: box
        objectName: "pullIndicatorBox"
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.pull ? -height + root.pull.progress * (height + 16) : -height
        width: 40
        height: 40
        radius: 20
        color: MyColors.white
        border.color: MyColors.neutralGrey300
        opacity: root.pull ? Math.min(1, root.pull.progress * 1.5) : 0

        // Made only while shown: an idle list runs no animation.
        Loader {
            anchors.centerIn: parent
            width: 24
            height: 24
            active: root.visible
            sourceComponent: LottieBox {
                objectName: "pullIndicatorAnimation"
                source: "qrc:/assets/lottie/lottie-loading-animation.json"
                naturalWidth: 100
                naturalHeight: 100
                loops: true
            }
        }
    }
}
