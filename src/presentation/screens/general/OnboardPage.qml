import QtQuick
import QtMultimedia
import Korvalent

// The introduction video, filling the window; it hands over to sign-in by itself.
Rectangle {
    id: root

    objectName: "onboardPage"
    color: MyColors.alternativeViolet900

    OnboardViewModel {
        id: viewModel
        mediaPlayer: player
    }

    // Qt 6.4's VideoOutput draws nothing under Qt Quick's software renderer: there
    // the frames go to an item of the client's own.
    readonly property bool ownFrames: root.GraphicsInfo.api === GraphicsInfo.Software

    MediaPlayer {
        id: player
        source: viewModel.videoSource
        videoOutput: root.ownFrames ? ownOutput.videoSink : output
        playbackRate: viewModel.playbackRate
    }

    VideoOutput {
        id: output
        objectName: root.ownFrames ? "" : "onboardVideo"
        anchors.fill: parent
        visible: !root.ownFrames
        fillMode: VideoOutput.PreserveAspectCrop
        smooth: false
        Accessible.role: Accessible.Animation
        Accessible.name: "Korvalent"
        Accessible.ignored: root.ownFrames
    }

    VideoFrameView {
        id: ownOutput
        objectName: root.ownFrames ? "onboardVideo" : ""
        anchors.fill: parent
        visible: root.ownFrames
        Accessible.role: Accessible.Animation
        Accessible.name: "Korvalent"
        Accessible.ignored: !root.ownFrames
    }

    Component.onCompleted: player.play()
    Component.onDestruction: player.stop()
}
