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
    }

    MediaPlayer {
        id: player
        source: viewModel.videoSource
        videoOutput: output
        playbackRate: viewModel.playbackRate
        onPositionChanged: viewModel.playerChanged(player.position, player.duration)
        onDurationChanged: viewModel.playerChanged(player.position, player.duration)
        onMediaStatusChanged: {
            if (player.mediaStatus === MediaPlayer.EndOfMedia)
                viewModel.playerEnded()
            else if (player.mediaStatus === MediaPlayer.InvalidMedia)
                viewModel.playerFailed("invalid media")
        }
        onErrorOccurred: (error, errorString) => viewModel.playerFailed(errorString)
    }

    VideoOutput {
        id: output
        objectName: "onboardVideo"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
        smooth: false
        Accessible.role: Accessible.Animation
        Accessible.name: "Korvalent"
    }

    Connections {
        target: viewModel
        function onPauseRequested() { player.pause() }
    }

    Component.onCompleted: player.play()
    Component.onDestruction: player.stop()
}
