pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.lottieqt

/// Plays one of the kit's animations (a file of its animations/ folder, named without extension)
/// from the moment it is made, scaled to fit its space with its aspect ratio kept and centred in
/// it. Played once (the default) it then rests on its last frame. A name the kit does not hold
/// shows nothing.
Item {
    id: root

    /// The animation's file name, without ".json".
    property string lottieFile
    /// How many times it plays; LottieAnimation.Infinite repeats it.
    property int loops: 1
    /// The player, for its `status` (Ready once loaded) and its frames.
    readonly property alias player: player
    /// True once the animation has played through (and, played once, rests on its last frame).
    property bool finishedPlaying: false

    /// The last frame was shown.
    signal finished()

    // Qt Lottie 6.4's own playback can stall for good on an early frame when an animation starts
    // while another one's frames are being made (its start rewinds the shared render thread
    // behind frames already made). Asking for every frame by number keeps the thread in step.
    property real _frame: 0

    function _play() {
        if (player.status !== LottieAnimation.Ready || driver.running || finishedPlaying)
            return
        player.gotoAndStop(player.startFrame)
        driver.start()
    }

    LottieAnimation {
        id: player
        objectName: "lottiePlayer"
        anchors.centerIn: parent
        // The player takes the animation's own size when loaded; the scale fits it in.
        scale: width > 0 && height > 0 ? Math.min(root.width / width, root.height / height) : 0
        source: root.lottieFile !== "" ? Qt.resolvedUrl("animations/" + root.lottieFile + ".json") : ""
        autoPlay: false
        quality: LottieAnimation.HighQuality
        onStatusChanged: root._play()
    }

    NumberAnimation {
        id: driver
        target: root
        property: "_frame"
        from: player.startFrame
        to: player.endFrame
        duration: player.frameRate > 0 ? (player.endFrame - player.startFrame) * 1000 / player.frameRate : 0
        loops: root.loops < 0 ? Animation.Infinite : Math.max(1, root.loops)
        onFinished: {
            // The last frame once more, when no earlier request can cross it.
            rest.start()
            root.finishedPlaying = true
            root.finished()
        }
    }

    Timer {
        id: rest
        interval: 150
        onTriggered: player.gotoAndStop(player.endFrame)
    }

    on_FrameChanged: {
        const frame = Math.floor(_frame)
        if (frame !== _shown) {
            _shown = frame
            player.gotoAndStop(frame)
        }
    }
    property int _shown: -1

    Component.onCompleted: _play()
}
