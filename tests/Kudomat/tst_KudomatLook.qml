pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Qt.labs.lottieqt
import Brivel.Kudomat
import Brivel.Testing

ScreenTestCase {
    id: root
    name: "KudomatLook"
    width: 390
    height: 400
    visible: true

    Rectangle {
        id: stage
        anchors.fill: parent
        color: "black"
    }

    Component {
        id: animationView
        LottieView {}
    }
    Component {
        id: primaryButton
        KudomatPrimaryButton { width: 326; text: "Yes I do!" }
    }
    Component {
        id: secondaryButton
        KudomatSecondaryButton { width: 326; text: "No, not my thing..." }
    }
    Component {
        id: linkButton
        KudomatLinkButton { text: "Skip" }
    }

    function test_animationsPlayOnceAndRest_data() {
        return [
            { tag: "love", file: "114057-alien-love-emoji-animation" },
            { tag: "star eyes", file: "114064-alien-star-eye-emoji-animation" },
            { tag: "hypnotize", file: "113923-alien-hypnotize-emoji-animation" },
            { tag: "poke", file: "114062-alien-poke-emoji-animation" },
        ]
    }
    function test_animationsPlayOnceAndRest(data) {
        const view = createTemporaryObject(animationView, stage, { width: 200, height: 200, lottieFile: data.file })
        tryCompare(view.player, "status", LottieAnimation.Ready)
        const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: \"finished\" }", root)
        spy.target = view
        verify(!view.finishedPlaying, "playing from the start")
        spy.wait(5000)
        verify(view.finishedPlaying)
        wait(250) // the last frame is asked for once more after the end
        const last = grabImage(view)
        verify(last.pixel(100, 100).a > 0.9, "the alien is drawn on the last frame")
        wait(300)
        verify(grabImage(view).equals(last), "it rests on its last frame")
        compare(spy.count, 1)
    }

    function test_unknownNameShowsNothing() {
        const view = createTemporaryObject(animationView, stage, { width: 200, height: 200, lottieFile: "no-such-animation" })
        wait(200)
        verify(view.player.status !== LottieAnimation.Ready)
        const centre = grabImage(view).pixel(100, 100)
        verify(centre.r + centre.g + centre.b < 0.01, "only the black stage shows: " + centre)
    }

    function test_fitsItsSpaceCentred_data() {
        return [
            { tag: "wider than tall", width: 300, height: 120 },
            { tag: "taller than wide", width: 120, height: 300 },
        ]
    }
    function test_fitsItsSpaceCentred(data) {
        const view = createTemporaryObject(animationView, stage,
                                           { width: data.width, height: data.height, lottieFile: "114057-alien-love-emoji-animation" })
        tryCompare(view.player, "status", LottieAnimation.Ready)
        const topLeft = view.player.mapToItem(view, 0, 0)
        const bottomRight = view.player.mapToItem(view, view.player.width, view.player.height)
        const side = Math.min(data.width, data.height)
        fuzzyCompare(bottomRight.x - topLeft.x, side, 0.5)
        fuzzyCompare(bottomRight.y - topLeft.y, side, 0.5)
        fuzzyCompare(topLeft.x, (data.width - side) / 2, 0.5)
        fuzzyCompare(topLeft.y, (data.height - side) / 2, 0.5)
    }

    function test_pressedLooksTheSame_data() {
        return [
            { tag: "primary", component: primaryButton },
            { tag: "secondary", component: secondaryButton },
            { tag: "link", component: linkButton },
        ]
    }
    /// A grab of `item` once it has stopped changing (a shape may take a frame to come in).
    function settledGrab(item) {
        let previous = grabImage(item)
        for (let i = 0; i < 20; ++i) {
            wait(20)
            const next = grabImage(item)
            if (next.equals(previous))
                return next
            previous = next
        }
        return previous
    }

    function test_pressedLooksTheSame(data) {
        const button = createTemporaryObject(data.component, stage, { x: 32, y: 40 })
        const resting = settledGrab(button)
        mousePress(button)
        verify(button.pressed)
        verify(settledGrab(button).equals(resting), data.tag + " looks the same pressed")
        mouseRelease(button)
    }

    /// The kit's gradient at `t` (0 to 1), from its three stops.
    function goldAt(t) {
        const stops = [[0, 218, 165, 58], [0.4, 254, 213, 117], [1, 237, 197, 103]]
        const i = t < 0.4 ? 0 : 1
        const f = (t - stops[i][0]) / (stops[i + 1][0] - stops[i][0])
        const mix = (c) => (stops[i][c] + (stops[i + 1][c] - stops[i][c]) * f) / 255
        return Qt.rgba(mix(1), mix(2), mix(3), 1)
    }

    function test_buttonsOfTheKit() {
        const primary = createTemporaryObject(primaryButton, stage, { x: 32, y: 40 })
        const secondary = createTemporaryObject(secondaryButton, stage, { x: 32, y: 140 })
        const link = createTemporaryObject(linkButton, stage, { x: 32, y: 240 })
        screenshot(stage, "kudomat-buttons")
        // Insets 16 and 32 around a bold 20 label; the link has none.
        compare(primary.implicitHeight, primary.contentItem.implicitHeight + 32)
        compare(primary.implicitWidth, primary.contentItem.implicitWidth + 64)
        compare(link.implicitHeight, link.contentItem.implicitHeight)
        compare(primary.font.pixelSize, 20)
        compare(link.font.pixelSize, 15)
        verify(primary.font.bold && link.font.bold)
        // Gold from the top-leading to the bottom-trailing corner: at (x, y) the colour lies at
        // (x / width + y / height) / 2 along the stops, so it changes across and down alike.
        const gold = grabImage(primary)
        const w = primary.width, h = primary.height
        for (const [x, y] of [[w / 4, 8], [3 * w / 4, 8], [w / 4, h - 8], [3 * w / 4, h - 8], [h / 2, h / 2],
                              [w - h / 2, h / 2]]) {
            const expected = goldAt((x / w + y / h) / 2)
            const shown = gold.pixel(Math.floor(x), Math.floor(y))
            verify(Math.abs(shown.r - expected.r) < 0.015 && Math.abs(shown.g - expected.g) < 0.015
                   && Math.abs(shown.b - expected.b) < 0.015,
                   "at " + Math.round(x) + ", " + Math.round(y) + ": " + shown + ", not " + expected)
        }
        const white = grabImage(secondary).pixel(secondary.height / 2, secondary.height / 2)
        fuzzyCompare(white.r, 0.9, 0.02)
    }
}
