import QtQuick
import Qt.labs.lottieqt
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

        // The file may be ready before this view is (a second splash finds it loaded);
        // one that cannot be read must not keep the decision from running.
        function begin() {
            if (animation.status === LottieAnimation.Ready) {
                const rate = animation.animation.frameRate * state.animationSpeed
                if (state.startPlaying(animation.animation.endFrame - animation.animation.startFrame, rate)) {
                    animation.animation.frameRate = rate
                    animation.animation.start()
                }
            } else if (animation.status === LottieAnimation.Error) {
                state.animationFinished()
            }
        }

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

        onStatusChanged: animation.begin()
        onFinished: state.animationFinished()
        Component.onCompleted: animation.begin()
    }
}
