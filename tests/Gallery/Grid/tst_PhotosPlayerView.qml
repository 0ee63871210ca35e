pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Core
import Brivel.Look
import Brivel.Gallery
import Brivel.Testing
import Brivel.ViewerTests
import Brivel.UI

ScreenTestCase {
    id: root
    name: "PhotosPlayerView"

    // A stack whose root screen pushes the viewer, as the grid does.
    Component {
        id: stackWindow
        AppWindow {
            id: win
            colorScheme: Look.colorScheme
            alerts: ErrorQueue
            readonly property alias stack: stackView
            NavigationStack {
                id: stackView
                anchors.fill: parent
                rootComponent: Component { AppScreen { title: "Generation" } }
            }
        }
    }
    Component {
        id: viewerComponent
        PhotosPlayerView {}
    }
    Component {
        id: sheetWindow
        AppWindow {
            colorScheme: Look.colorScheme
            property alias sheet: sheet
            Sheet {
                id: sheet
                fraction: 0.42
                content: Component { ShareSheet {} }
            }
        }
    }

    function init() {
        ViewerFixtures.sharing.reset()
    }

    readonly property color red: Qt.rgba(1, 0, 0, 1)
    readonly property color blue: Qt.rgba(0, 0, 1, 1)
    readonly property color green: Qt.rgba(0, 1, 0, 1)

    /// Pushes a viewer on `images` at `index` and waits until it is on screen.
    function openViewer(images, index, share) {
        const win = createTemporaryObject(stackWindow, root)
        tryVerify(() => win.stack.depth === 1 && !win.stack.busy)
        win.stack.currentItem.push(viewerComponent, { images: images, selectedImage: images[index],
                                                      shareActivated: share === undefined ? true : share })
        tryVerify(() => win.stack.depth === 2 && !win.stack.busy && win.stack.currentItem.isOnScreen)
        return win.stack.currentItem
    }
    function thumbnail(viewer, index) { return findChild(viewer, "thumbnail" + index) }
    function outlined(viewer) {
        const list = []
        for (let i = 0; i < viewer.images.length; ++i) {
            if (findChild(thumbnail(viewer, i), "thumbnailOutline").visible)
                list.push(i)
        }
        return list
    }
    function buttons(viewer) { return findChild(viewer, "shareButtons") }
    function spy(target, signal) {
        const result = createTemporaryQmlObject("import QtTest; SignalSpy {}", root)
        result.target = target
        result.signalName = signal
        return result
    }
    function shareButton(viewer, name) { return findChild(buttons(viewer), name) }
    function ready(viewer) { tryVerify(() => viewer.viewModel.shareImageReady, 5000, "share image ready") }
    /// Waits until `sheet` has risen and shows its content.
    function waitForSheet(sheet) {
        tryVerify(() => sheet.contentObject !== null && findChild(sheet, "sheetPopup").opened, 5000, "sheet open")
        return sheet.contentObject
    }
    function sameColour(a, b) {
        return Math.abs(a.r - b.r) < 0.02 && Math.abs(a.g - b.g) < 0.02 && Math.abs(a.b - b.b) < 0.02
    }

    function test_shareRowOnlyWithSharing_data() {
        return [
            { tag: "album details: no share row, strip 40 above the bottom", share: false, stripGap: 40 },
            { tag: "generation: share row, strip 20 above it", share: true, stripGap: 20 },
        ]
    }
    function test_shareRowOnlyWithSharing(data) {
        const viewer = openViewer([ViewerFixtures.images.serve(red), ViewerFixtures.images.serve(blue)], 0, data.share)
        const strip = findChild(viewer, "thumbnailStrip")
        const row = buttons(viewer)
        compare(row.visible, data.share)
        const below = data.share ? row.y : viewer.contentItem.height
        compare(below - (strip.y + strip.height), data.stripGap)
        if (data.share)
            compare(viewer.contentItem.height - (row.y + row.height), 40)
        compare(thumbnail(viewer, 0).width, 60)
        compare(thumbnail(viewer, 0).height, 70)
        if (data.share) {
            ready(viewer)
        } else {
            // Without sharing the image is shown, and no share image is made of it.
            tryCompare(findChild(viewer, "largeImage"), "status", RemoteImageView.Ready, 5000)
            compare(viewer.viewModel.shareImageState, PhotosPlayerViewMV.NoShareImage)
            verify(!viewer.viewModel.shareImageReady)
        }
    }

    function test_selectionMovesTheOutline() {
        const images = [ViewerFixtures.images.serve(red), ViewerFixtures.images.serve(blue), ViewerFixtures.images.serve(green)]
        const viewer = openViewer(images, 0)
        compare(outlined(viewer), [0])
        tap(thumbnail(viewer, 2))
        compare(outlined(viewer), [2])
        compare(String(findChild(viewer, "largeImage").source), String(images[2]))
        ready(viewer)
        // Tapping the thumbnail already selected changes nothing and prepares nothing: a
        // preparation would clear the share image and say so at once.
        const states = spy(viewer.viewModel, "shareImageStateChanged")
        const shareImages = spy(viewer.viewModel, "sharableImageChanged")
        tap(thumbnail(viewer, 2))
        compare(states.count, 0, "no preparation")
        compare(shareImages.count, 0, "the share image kept")
        compare(viewer.viewModel.shareImageState, PhotosPlayerViewMV.Ready)
        compare(outlined(viewer), [2])
    }

    function test_aFailedLoadSaysSoAndIsTriedAgain_data() {
        return [
            { tag: "on a tap on the row", how: "tap" },
            { tag: "on the next selection", how: "selection" },
        ]
    }
    function test_aFailedLoadSaysSoAndIsTriedAgain(data) {
        const first = ViewerFixtures.images.missing()
        const viewer = openViewer([first, ViewerFixtures.images.serve(blue)], 0)
        const vm = viewer.viewModel
        const retry = findChild(viewer, "shareImageRetry")
        tryCompare(vm, "shareImageState", PhotosPlayerViewMV.Failed, 5000)
        verify(retry.visible)
        compare(findChild(retry, "shareImageNotice").text, "The image could not be loaded.\nTap to try again.")
        verify(!buttons(viewer).enabled)
        if (data.how === "tap")
            windowShot(viewer, "image-viewer-share-failed")
        // It keeps failing while the image cannot be had: the share image and the large one,
        // whose tries end before the image is there (a try still running then would fail).
        tap(retry)
        tryCompare(vm, "shareImageState", PhotosPlayerViewMV.Failed, 5000)
        tryCompare(findChild(viewer, "largeImage"), "status", RemoteImageView.Error, 5000)
        compare(ViewerFixtures.sharing.events, [])

        ViewerFixtures.images.provide(first, red)
        if (data.how === "tap") {
            tap(retry)
        } else {
            tap(thumbnail(viewer, 1))
            verify(!retry.visible)
            ready(viewer)
            tap(thumbnail(viewer, 0))
        }
        ready(viewer)
        verify(!retry.visible)
        compare(String(vm.sharableImageSource), String(first))
        // What is shared shows large too.
        tryCompare(findChild(viewer, "largeImage"), "status", RemoteImageView.Ready, 5000)
        tap(shareButton(viewer, "snapchatButton"))
        tryVerify(() => ViewerFixtures.sharing.calls.length === 1)
        verify(sameColour(ViewerFixtures.sharing.calls[0].centre, red))
    }

    // Each label sits centred in its square at its own size in points, whatever the density.
    function test_shareLabelsAreCentredAtTheirSize() {
        const viewer = openViewer([ViewerFixtures.images.serve(red)], 0)
        ready(viewer)
        const button = shareButton(viewer, "tiktokButton")
        waitForRendering(button)
        let shot = null
        button.grabToImage((result) => shot = result.image)
        tryVerify(() => shot !== null, 5000, "button grabbed")
        const size = Fixtures.size(shot)
        const density = size.width / button.width
        let left = size.width, right = -1, top = size.height, bottom = -1
        for (let y = 0; y < size.height; ++y) {
            for (let x = 0; x < size.width; ++x) {
                const pixel = Fixtures.pixel(shot, x, y)
                if (pixel.a > 0.5 && pixel.r < 0.5) {
                    left = Math.min(left, x); right = Math.max(right, x)
                    top = Math.min(top, y); bottom = Math.max(bottom, y)
                }
            }
        }
        verify(right >= 0, "label drawn")
        fuzzyCompare((left + right + 1) / 2, size.width / 2, 2 * density, "centred across")
        fuzzyCompare((top + bottom + 1) / 2, size.height / 2, 2 * density, "centred down")
        const label = Look.imageSize("tiktok")
        verify(right - left + 1 > 0.6 * label.width * density, "drawn at " + (right - left + 1) + " pixels")
        verify(right - left + 1 <= label.width * density, "drawn at " + (right - left + 1) + " pixels")
    }

    function test_shareRowWaitsForTheImageOnScreen() {
        const first = ViewerFixtures.images.serve(red, 512, 512, true)
        const viewer = openViewer([first, ViewerFixtures.images.serve(blue)], 0)
        const row = buttons(viewer)
        compare(viewer.viewModel.shareImageState, PhotosPlayerViewMV.Preparing)
        verify(!row.enabled)
        verify(!findChild(viewer, "shareImageRetry").visible)
        // A click on a button that is off shares nothing and logs nothing.
        mouseClick(shareButton(viewer, "snapchatButton"))
        mouseClick(shareButton(viewer, "shareSheetButton"))
        compare(ViewerFixtures.sharing.events, [])
        compare(ViewerFixtures.sharing.calls.length, 0)
        verify(!findChild(row, "shareSheet").isPresented)
        ViewerFixtures.images.release(first)
        tryVerify(() => row.enabled)
        tap(shareButton(viewer, "snapchatButton"))
        tryVerify(() => ViewerFixtures.sharing.calls.length === 1)
        verify(sameColour(ViewerFixtures.sharing.calls[0].centre, red))
    }

    function test_anotherSelectionWhileTheFirstLoadsSharesTheSecond() {
        const slow = ViewerFixtures.images.serve(red, 512, 512, true)
        const quick = ViewerFixtures.images.serve(blue)
        const viewer = openViewer([slow, quick], 0)
        tap(thumbnail(viewer, 1))
        ready(viewer)
        compare(String(viewer.viewModel.sharableImageSource), String(quick))
        // The first image arrives late; it is not the one on screen and is dropped.
        ViewerFixtures.images.release(slow)
        tryVerify(() => ViewerFixtures.images.requests(slow) === 1)
        wait(300)
        compare(String(viewer.viewModel.sharableImageSource), String(quick))
        tap(shareButton(viewer, "instagramButton"))
        tryVerify(() => ViewerFixtures.sharing.calls.length === 1)
        verify(sameColour(ViewerFixtures.sharing.calls[0].centre, blue), String(ViewerFixtures.sharing.calls[0].centre))
    }

    function test_eachButtonLogsItsTypeBeforeActing_data() {
        return [
            { tag: "Snapchat", button: "snapchatButton", type: "snapchat" },
            { tag: "TikTok", button: "tiktokButton", type: "tiktok" },
            { tag: "Instagram", button: "instagramButton", type: "instagram" },
            { tag: "share sheet", button: "shareSheetButton", type: "other" },
        ]
    }
    function test_eachButtonLogsItsTypeBeforeActing(data) {
        const viewer = openViewer([ViewerFixtures.images.serve(green, 300, 200)], 0)
        ready(viewer)
        const sheet = findChild(buttons(viewer), "shareSheet")
        let eventsWhenTheSheetOpened = null
        const watch = () => { if (sheet.isPresented) eventsWhenTheSheetOpened = ViewerFixtures.sharing.events.slice() }
        sheet.isPresentedChanged.connect(watch)
        tap(shareButton(viewer, data.button))
        compare(ViewerFixtures.sharing.events, ["share:" + data.type])
        if (data.type === "other") {
            compare(eventsWhenTheSheetOpened, ["share:other"])
            compare(ViewerFixtures.sharing.calls.length, 0)
            sheet.dismiss()
        } else {
            tryVerify(() => ViewerFixtures.sharing.calls.length === 1)
            const call = ViewerFixtures.sharing.calls[0]
            compare(call.target, data.type)
            compare(call.eventsBefore, 1)
            compare(call.typeBefore, data.type)
            // The prepared share image: the selection stretched to 1024 points at the screen's scale.
            compare(call.points, 1024)
            compare(call.width, Math.round(1024 * Screen.devicePixelRatio))
            compare(call.height, call.width)
        }
        sheet.isPresentedChanged.disconnect(watch)
    }

    function test_tapsAreNotDebouncedAndFailuresLeaveNoTrace() {
        const viewer = openViewer([ViewerFixtures.images.serve(red)], 0)
        ready(viewer)
        ViewerFixtures.sharing.failShares = true
        tap(shareButton(viewer, "tiktokButton"))
        tap(shareButton(viewer, "tiktokButton"))
        compare(ViewerFixtures.sharing.events, ["share:tiktok", "share:tiktok"])
        tryVerify(() => ViewerFixtures.sharing.calls.length === 2)
        wait(100)
        compare(ErrorQueue.count, 0)
        verify(buttons(viewer).enabled)
    }

    function test_leavingWhileTheImageLoads() {
        const slow = ViewerFixtures.images.serve(red, 512, 512, true)
        const win = createTemporaryObject(stackWindow, root)
        tryVerify(() => win.stack.depth === 1 && !win.stack.busy)
        const viewer = win.stack.currentItem.push(viewerComponent, { images: [slow], selectedImage: slow, shareActivated: true })
        tryVerify(() => !win.stack.busy)
        tap(findChild(viewer, "backButton"))
        tryVerify(() => win.stack.depth === 1 && !win.stack.busy)
        ViewerFixtures.images.release(slow)
        tryVerify(() => ViewerFixtures.images.requests(slow) === 1)
        wait(200)
        compare(ViewerFixtures.sharing.calls.length, 0)
    }

    function test_sheetActivities_data() {
        return [
            { tag: "Save Image adds one PNG to the library", activity: "saveToPhotos" },
            { tag: "Copy puts the PNG on the pasteboard", activity: "copyToPasteboard" },
            { tag: "Open hands a PNG file to the default application", activity: "openInDefaultApp" },
        ]
    }
    function test_sheetActivities(data) {
        const viewer = openViewer([ViewerFixtures.images.serve(blue)], 0)
        ready(viewer)
        const sheet = findChild(buttons(viewer), "shareSheet")
        tap(shareButton(viewer, "shareSheetButton"))
        const content = waitForSheet(sheet)
        const titles = ["Save Image", "Copy", "Open in Default App"]
        const types = ["saveToPhotos", "copyToPasteboard", "openInDefaultApp"]
        for (let i = 0; i < types.length; ++i)
            compare(findChild(content, "shareActivity_" + types[i]).text, titles[i])
        if (data.activity === "saveToPhotos")
            windowShot(viewer, "share-sheet")

        tap(findChild(content, "shareActivity_" + data.activity))
        tryVerify(() => !sheet.isPresented, 5000, "the sheet closes once the activity completed")
        verify(!buttons(viewer).viewModel.shareSheetPresented)
        const side = Math.round(1024 * Screen.devicePixelRatio)
        if (data.activity === "saveToPhotos") {
            const photos = ViewerFixtures.sharing.libraryPhotos
            compare(photos.length, 1)
            compare(photos[0].format, "png")
            compare(photos[0].width, side)
            compare(photos[0].height, side)
        } else if (data.activity === "copyToPasteboard") {
            compare(ViewerFixtures.sharing.pasteboardImageSize, Qt.size(side, side))
            compare(ViewerFixtures.sharing.libraryPhotos.length, 0)
        } else {
            const opened = ViewerFixtures.sharing.openedUrls
            compare(opened.length, 1)
            verify(opened[0].startsWith("file:"), opened[0])
            compare(ViewerFixtures.sharing.fileImageSize(opened[0]), Qt.size(side, side))
        }
    }

    function test_aFailedSaveKeepsTheSheetOpenAndSaysWhy() {
        const viewer = openViewer([ViewerFixtures.images.serve(blue)], 0)
        ready(viewer)
        ViewerFixtures.sharing.blockLibrary()
        const sheet = findChild(buttons(viewer), "shareSheet")
        tap(shareButton(viewer, "shareSheetButton"))
        const content = waitForSheet(sheet)
        tap(findChild(content, "shareActivity_saveToPhotos"))
        const error = findChild(content, "shareSheetError")
        tryVerify(() => error.visible, 5000, "the failure is shown")
        compare(error.text, "The photo library folder cannot be created.")
        verify(sheet.isPresented)
        verify(findChild(content, "shareActivity_saveToPhotos").enabled)
    }

    function test_sheetKeepsWhatItWasMadeWith() {
        const win = createTemporaryObject(sheetWindow, root)
        const answers = []
        const png = buttonsPng()
        win.sheet.present({ activityItems: [png], excludedActivityTypes: ["copyToPasteboard"],
                            callback: (type, completed) => answers.push(type + " " + completed) })
        const content = waitForSheet(win.sheet)
        // Later values do not reach the controller made from the first ones.
        content.excludedActivityTypes = ["saveToPhotos"]
        content.callback = (type, completed) => answers.push("late " + type)
        verify(findChild(content, "shareActivity_saveToPhotos") !== null)
        verify(findChild(content, "shareActivity_copyToPasteboard") === null)
        tap(findChild(content, "shareActivity_saveToPhotos"))
        tryVerify(() => !win.sheet.isPresented)
        compare(answers, ["saveToPhotos true"])
        compare(ViewerFixtures.sharing.libraryPhotos.length, 1)
    }

    function test_sheetWithoutAnImageOffersNothing() {
        const win = createTemporaryObject(sheetWindow, root)
        win.sheet.present({ activityItems: [] })
        tryVerify(() => win.sheet.contentObject !== null)
        verify(findChild(win.sheet.contentObject, "shareActivity_saveToPhotos") === null)
        verify(findChild(win.sheet.contentObject, "shareActivity_copyToPasteboard") === null)
    }

    /// PNG data of a prepared share image, taken from a viewer.
    function buttonsPng() {
        const viewer = openViewer([ViewerFixtures.images.serve(red)], 0)
        ready(viewer)
        return viewer.viewModel.sharablePng
    }

    function test_screenshots_data() {
        return [
            { tag: "with sharing", share: true, name: "image-viewer" },
            { tag: "without sharing", share: false, name: "image-viewer-no-share" },
        ]
    }
    function test_screenshots(data) {
        const images = [ViewerFixtures.images.serve(red), ViewerFixtures.images.serve(blue), ViewerFixtures.images.serve(green), ViewerFixtures.images.serve(Qt.rgba(1, 0.6, 0, 1))]
        const viewer = openViewer(images, 1, data.share)
        if (data.share)
            ready(viewer)
        tryVerify(() => findChild(viewer, "largeImage").status === RemoteImageView.Ready)
        windowShot(viewer, data.name)
    }
}
