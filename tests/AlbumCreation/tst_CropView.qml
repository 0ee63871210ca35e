pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.AlbumCreation
import Brivel.Testing

TestCase {
    id: root
    name: "CropView"
    width: 390
    height: 844
    visible: true
    when: windowShown

    /// The pictures page's state as the crop screen sees it, recording the order of its changes.
    Component {
        id: pageState
        QtObject {
            property var originalImage
            property int originalTransformation: 0
            property var croppedImage
            property bool showCropView: true
            property var changes: []
            onCroppedImageChanged: changes.push("croppedImage")
            onShowCropViewChanged: changes.push("showCropView=" + showCropView)
        }
    }
    Component {
        id: screen
        CropView { anchors.fill: parent }
    }

    function makeScreen(page) {
        const view = createTemporaryObject(screen, root, { page: page })
        verify(view)
        waitForRendering(view)
        return view
    }

    function test_confirmSetsTheCropThenCloses() {
        const page = createTemporaryObject(pageState, root, { originalImage: Fixtures.coordinates(200, 120) })
        const view = makeScreen(page)
        const cropper = findChild(view, "cropper")
        verify(cropper.hasImage)
        compare(cropper.cropBox.width, cropper.cropBox.height)
        mouseClick(findChild(view, "doneButton"))
        // The square is cut off the GUI thread; the screen waits for it, then hands it over.
        tryCompare(page.changes, "length", 2)
        compare(page.changes, ["croppedImage", "showCropView=false"])
        compare(Fixtures.size(page.croppedImage), Qt.size(120, 120))
        compare(Fixtures.origin(page.croppedImage, 0, 0), Qt.point(40, 0))
        // The full photo is let go; the preview stays on screen while the cover slides away.
        verify(!cropper.hasImage)
    }

    function test_aTurnedPhotoIsCroppedUpright_data() {
        // Qt's QImageIOHandler values: 4 turns a quarter clockwise, 7 three quarters.
        return [
            { tag: "quarter turn", transformation: 4, origin: Qt.point(40, 119) },
            { tag: "three quarters", transformation: 7, origin: Qt.point(159, 0) },
        ]
    }
    function test_aTurnedPhotoIsCroppedUpright(data) {
        // Stored 200 x 120 on its side: upright 120 x 200, whose largest square starts 40 down.
        const page = createTemporaryObject(pageState, root, { originalImage: Fixtures.coordinates(200, 120),
                                                              originalTransformation: data.transformation })
        const view = makeScreen(page)
        const cropper = findChild(view, "cropper")
        compare(cropper.cropRect, Qt.rect(0, 40, 120, 120))
        mouseClick(findChild(view, "doneButton"))
        tryCompare(page, "showCropView", false)
        compare(Fixtures.size(page.croppedImage), Qt.size(120, 120))
        // The upright square's top left pixel, traced back to where it is stored.
        compare(Fixtures.origin(page.croppedImage, 0, 0), data.origin)
    }

    function test_cancelClosesAndKeepsTheEarlierCrop() {
        const earlier = Fixtures.filled(8, 8, "red")
        const page = createTemporaryObject(pageState, root, { originalImage: Fixtures.coordinates(200, 120) })
        page.croppedImage = earlier
        page.changes = []
        const view = makeScreen(page)
        mouseClick(findChild(view, "cancelButton"))
        compare(page.changes, ["showCropView=false"])
        compare(page.croppedImage, earlier)
        verify(!page.showCropView)
        verify(!findChild(view, "cropper").hasImage)
    }

    function test_keys_data() {
        const done = ["croppedImage", "showCropView=false"]
        const cancelled = ["showCropView=false"]
        return [
            { tag: "Return is Done", keys: [Qt.Key_Return], changes: done },
            { tag: "Enter is Done", keys: [Qt.Key_Enter], changes: done },
            { tag: "Escape cancels", keys: [Qt.Key_Escape], changes: cancelled },
            { tag: "Tab to Cancel, Return", keys: [Qt.Key_Tab, Qt.Key_Return], ring: "cancelButton", changes: cancelled },
            { tag: "Tab twice to Done, Return", keys: [Qt.Key_Tab, Qt.Key_Tab, Qt.Key_Return], ring: "doneButton", changes: done },
        ]
    }
    function test_keys(data) {
        const page = createTemporaryObject(pageState, root, { originalImage: Fixtures.coordinates(200, 120) })
        const view = makeScreen(page)
        view.forceActiveFocus()
        for (const key of data.keys) {
            if (data.ring && key === Qt.Key_Return) {
                // Tab shows where the keys are.
                const button = findChild(view, data.ring)
                verify(button.activeFocus)
                verify(findChild(button, "focusRing").visible)
                verify(!findChild(findChild(view, data.ring === "doneButton" ? "cancelButton" : "doneButton"), "focusRing").visible)
            }
            keyClick(key)
        }
        tryCompare(page, "showCropView", false)
        compare(page.changes, data.changes)
    }

    function test_dragAndWheelChooseAnotherSquare() {
        const page = createTemporaryObject(pageState, root, { originalImage: Fixtures.coordinates(200, 120) })
        const view = makeScreen(page)
        const cropper = findChild(view, "cropper")
        const area = findChild(view, "cropGestures")
        compare(cropper.cropRect, Qt.rect(40, 0, 120, 120))

        // Dragging the photo to the right brings in its left part.
        mouseDrag(area, area.width / 2, area.height / 2, 100, 0)
        verify(cropper.cropRect.x < 40)
        compare(cropper.cropRect.width, 120)

        // A wheel notch up zooms in about the pointer; the box stays square.
        const box = cropper.cropBox
        mouseWheel(area, box.x + box.width / 2, box.y + box.height / 2, 0, 120)
        verify(cropper.zoom > 1)
        compare(cropper.cropRect.width, cropper.cropRect.height)
        view.width = 600
        compare(cropper.cropBox.width, cropper.cropBox.height)

        const chosen = cropper.cropRect
        mouseClick(findChild(view, "doneButton"))
        tryCompare(page, "showCropView", false)
        compare(Fixtures.size(page.croppedImage), Qt.size(chosen.width, chosen.height))
        compare(Fixtures.origin(page.croppedImage, 0, 0), Qt.point(chosen.x, chosen.y))
    }

    function test_aPinchZoomsAboutItsCentre() {
        const page = createTemporaryObject(pageState, root, { originalImage: Fixtures.coordinates(200, 120) })
        const view = makeScreen(page)
        const cropper = findChild(view, "cropper")
        const area = findChild(view, "cropGestures")
        const box = cropper.cropBox
        const cx = box.x + box.width / 2
        const cy = box.y + box.height / 2
        const touch = touchEvent(area)
        touch.press(0, area, cx - 30, cy).press(1, area, cx + 30, cy).commit()
        for (let step = 1; step <= 10; ++step)
            touch.move(0, area, cx - 30 - 6 * step, cy).move(1, area, cx + 30 + 6 * step, cy).commit()
        touch.release(0, area, cx - 90, cy).release(1, area, cx + 90, cy).commit()
        // Fingers spread apart zoom in (from where the pinch took hold), the box square and centred.
        verify(cropper.zoom > 1.2, "zoom " + cropper.zoom)
        compare(cropper.cropRect.width, cropper.cropRect.height)
        verify(Math.abs(cropper.cropRect.x + cropper.cropRect.width / 2 - 100) < 4)
    }

    function test_eachPresentationCropsItsOwnPhoto() {
        const page = createTemporaryObject(pageState, root, { originalImage: Fixtures.coordinates(200, 120) })
        let view = makeScreen(page)
        mouseClick(findChild(view, "doneButton"))
        tryCompare(page, "showCropView", false)
        view.destroy()

        page.originalImage = Fixtures.coordinates(60, 100) // the next photo, portrait
        page.showCropView = true
        view = makeScreen(page)
        // Changing the page's photo later does not touch a screen already made.
        page.originalImage = Fixtures.coordinates(10, 10)
        mouseClick(findChild(view, "doneButton"))
        tryCompare(page, "showCropView", false)
        compare(Fixtures.size(page.croppedImage), Qt.size(60, 60))
        compare(Fixtures.origin(page.croppedImage, 0, 0), Qt.point(0, 20))
    }

    function test_screenshot() {
        const page = createTemporaryObject(pageState, root, { originalImage: Fixtures.coordinates(255, 160) })
        const view = makeScreen(page)
        let grabbed = false
        view.grabToImage(function(result) { grabbed = Fixtures.save(result.image, "CropView-" + Fixtures.flavour + ".png") })
        tryVerify(function() { return grabbed })
    }

    function test_withoutAPhotoNothingCanBeConfirmed() {
        const page = createTemporaryObject(pageState, root, {})
        const view = makeScreen(page)
        const done = findChild(view, "doneButton")
        verify(!done.enabled)
        view.confirm()
        compare(page.changes, [])
        mouseClick(findChild(view, "cancelButton"))
        compare(page.changes, ["showCropView=false"])
    }
}
