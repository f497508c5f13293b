import QtQuick
import Korvalent

// The first screen: the splash animation plays once, then the start decision runs.
Rectangle {
    id: root

    objectName: "splashPage"
    color: "white"

    SplashState {
        id: state
    }

    LottieBox {
        id: animation
        objectName: "splashAnimation"
        anchors.centerIn: parent
        width: Math.min(400, 0.5 * Math.min(root.width, root.height))
        height: width
        source: "qrc:/assets/lottie/lottie-splash.json"
        naturalWidth: 400
        naturalHeight: 400
        autoPlay: false
        loops: false
        Accessible.role: Accessible.Animation
        Accessible.name: "Korvalent"

        onStatusChanged: state.play(animation.animation)
        onFinished: state.animationFinished()
        Component.onCompleted: state.play(animation.animation)
    }
}
