pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.AlbumCreation
import Brivel.Core
import Brivel.Look
import Brivel.Testing
import Brivel.AlbumCreationTests
import Brivel.UI

ScreenTestCase {
    id: root
    name: "NewPetView"

    Component {
        id: flowWindow
        AppWindow {
            id: win
            alerts: ErrorQueue
            colorScheme: Look.colorScheme
            property alias cover: cover
            property var created: null
            property int createdChanges: 0
            property bool closedBeforeCreated: false
            readonly property var flow: cover.navigation ? cover.navigation.currentItem : null

            FullScreenCover {
                id: cover
                content: Component {
                    NewPetView {
                        onCreatedAlbumChanged: {
                            win.closedBeforeCreated = !win.cover.isPresented
                            win.created = createdAlbum
                            win.createdChanges += 1
                        }
                    }
                }
            }
        }
    }

    function init() {
        RecordingHub.reset()
        AlbumCreationFixtures.reset()
        clearAlerts()
    }

    // --- the window and its presentations ---

    function openFlow() {
        const win = createTemporaryObject(flowWindow, root)
        win.cover.isPresented = true
        tryVerify(() => win.flow !== null && findChild(win.flow, "nextButton") !== null)
        // In place once it has slid in: until then its controls lie below the window's edge.
        tryVerify(() => findChild(win.cover, "coverPopup").opened)
        return win
    }
    function page(win) { return findChild(win.flow, "pager").currentItem }
    function album(win) { return win.flow.viewModel.album }

    function typeName(win, text) {
        findChild(page(win), "nameField").text = text
    }
    function toPictures(win, name) {
        typeName(win, name || "Rex")
        tap(findChild(win.flow, "nextButton"))
        tryVerify(() => page(win) && page(win).viewModel !== undefined && !findChild(win.flow, "pager").busy)
        return page(win)
    }

    // --- photos ---

    property int photoNumber: 0
    /// A photo file of its own colour; the same `image` under two names is the same picture.
    function photoFile(image, name) {
        photoNumber += 1
        const url = Fixtures.writePhoto(image || Fixtures.filled(300, 200, Qt.hsla((photoNumber * 0.13) % 1, 0.8, 0.5, 1)),
                                        // A folder a photo: the picker's listing of it is settled.
                                        "photo" + photoNumber + "/" + (name || ("photo" + photoNumber + ".png")))
        verify(url.toString() !== "")
        return url
    }
    function cropCover(pictures) { return findChild(pictures, "cropCover") }
    /// The crop screen once it is presented with a photo to crop.
    function waitForCrop(pictures) {
        const cover = cropCover(pictures)
        const ready = () => {
            const screen = cover.isPresented && cover.navigation ? cover.navigation.currentItem : null
            const done = screen ? findChild(screen, "doneButton") : null
            return done !== null && done.enabled
        }
        tryVerify(ready, 10000, "the crop screen; notice " + pictures.viewModel.showFullNotice + ", refused "
                  + pictures.viewModel.pickRefused + ", crop " + pictures.viewModel.showCropView + ", importing "
                  + pictures.viewModel.album.importing + ", count " + pictures.viewModel.album.count)
        return cover.navigation.currentItem
    }
    /// Confirms (or cancels) the crop screen on show and waits until it has handed over.
    function answerCrop(pictures, cancel) {
        const crop = waitForCrop(pictures)
        tryVerify(() => findChild(cropCover(pictures), "coverPopup").opened)
        tap(findChild(crop, cancel ? "cancelButton" : "doneButton"))
        tryVerify(() => !pictures.viewModel.showCropView || cropCover(pictures).navigation.currentItem !== crop)
    }
    /// Waits until the crop cover has slid away (it takes the taps until then).
    function waitForCropClosed(pictures) {
        tryVerify(() => !cropCover(pictures).isPresented && !findChild(cropCover(pictures), "coverPopup").visible)
    }
    /// Opens the picker with the add button and clicks the file of `url` in it, as a user does.
    function pickInPicker(pictures, url) {
        const picker = findChild(pictures, "photoPicker")
        const path = url.toString()
        picker.startFolder = path.substring(0, path.lastIndexOf("/"))
        tap(findChild(pictures, "addButton"))
        const sheet = findChild(picker, "photoPickerSheet")
        tryVerify(() => sheet.opened)
        const fileName = path.substring(path.lastIndexOf("/") + 1)
        const file = "photoPickerFile_" + fileName
        // Scrolled to, as a user would: the folder holds every photo of this run.
        const index = () => {
            for (let i = 0; i < picker.entries.count; ++i) {
                if (picker.entries.get(i, "fileName") === fileName)
                    return i
            }
            return -1
        }
        tryVerify(() => index() >= 0, 5000, fileName + " listed")
        picker.grid.positionViewAtIndex(index(), GridView.Contain)
        tryVerify(() => findChild(picker.grid, file) !== null, 5000, file)
        // The picker lies above the cover that opened it: a press at its centre reaches it.
        let at = Fixtures.topInputItemAt(picker.grid, pictures.width / 2, pictures.height / 2)
        while (at && at !== picker.grid)
            at = at.parent
        verify(at === picker.grid, "the picker takes the press at its centre")
        tap(findChild(picker.grid, file))
        tryVerify(() => !sheet.visible)
    }
    /// Chooses `url` in the picker; confirms the crop unless `cancel`.
    function pick(pictures, url, cancel) {
        pickInPicker(pictures, url)
        answerCrop(pictures, cancel)
        waitForCropClosed(pictures)
    }
    function addPhoto(win, url) {
        const before = album(win).count
        pick(page(win), url || photoFile())
        tryCompare(album(win), "count", before + 1, 10000)
        tryVerify(() => !album(win).importing)
    }
    function cell(win, index) { return findChild(findChild(page(win), "photoGrid"), "photoCell" + index) }
    function badgeShown(win, index) { return findChild(cell(win, index), "tooSimilarBadge").visible }
    function deletePhoto(win, index) {
        tap(cell(win, index))
        waitForAlert(win, "Options")
        mouseClick(findChild(alertPopup(win).contentItem, "actionSheetButton0"))
        tryVerify(() => !alertPopup(win).visible)
    }

    // --- name page ---

    function test_nameLimit_data() {
        const thirty = "abcdefghijklmnopqrstuvwxyzABCD"
        return [
            { tag: "pasted 40 characters keep the first 30", text: thirty + "EFGHIJKLMN", kept: thirty, count: 30 },
            { tag: "29 characters", text: thirty.slice(0, 29), kept: thirty.slice(0, 29), count: 29 },
            { tag: "an emoji of several code points is one character",
              text: thirty.slice(0, 29) + "\u{1F469}\u200D\u{1F469}\u200D\u{1F467}\u{1F44B}\u{1F3FD}",
              kept: thirty.slice(0, 29) + "\u{1F469}\u200D\u{1F469}\u200D\u{1F467}", count: 30 },
            { tag: "letters with combining marks", text: "e\u0301".repeat(31), kept: "e\u0301".repeat(30), count: 30 },
            { tag: "spaces count and are kept", text: "   ", kept: "   ", count: 3 },
        ]
    }
    function test_nameLimit(data) {
        const win = openFlow()
        typeName(win, data.text)
        const field = findChild(page(win), "nameField")
        const counter = findChild(page(win), "counter")
        compare(field.text, data.kept)
        compare(album(win).name, data.kept)
        compare(counter.text, data.count + "/30 characters")
        compare(Qt.colorEqual(counter.color, Look.failureColor), data.count === 30)
    }

    function test_aThirtyFirstTypedCharacterIsDropped() {
        const win = openFlow()
        const field = findChild(page(win), "nameField")
        field.forceActiveFocus()
        typeName(win, "abcdefghijklmnopqrstuvwxyzABC")
        field.cursorPosition = field.length
        keyClick(Qt.Key_D)
        compare(field.text, "abcdefghijklmnopqrstuvwxyzABCd")
        keyClick(Qt.Key_E)
        compare(field.text, "abcdefghijklmnopqrstuvwxyzABCd")
        compare(findChild(page(win), "counter").text, "30/30 characters")
    }

    function test_nextStepNeedsANameAndBackKeepsIt() {
        const win = openFlow()
        compare(win.flow.title, "Give a name")
        tap(findChild(win.flow, "nextButton"))
        waitForAlert(win, "Missing album name")
        compare(alertText(win, "alertMessage"), "Please add a name to create your album")
        compare(alertText(win, "alertButton0"), "Ok, I will write a name")
        answerAlert(win)
        compare(win.flow.title, "Give a name")

        toPictures(win, " ")
        compare(win.flow.title, "Upload pictures")
        verify(!findChild(win.flow, "nextButton").visible)
        tap(findChild(win.flow, "backButton"))
        tryVerify(() => win.flow.title === "Give a name" && findChild(page(win), "nameField") !== null)
        compare(findChild(page(win), "nameField").text, " ")
        compare(findChild(page(win), "counter").text, "1/30 characters")

        // Back on the first page closes the flow; nothing is written.
        tap(findChild(win.flow, "backButton"))
        tryCompare(win.cover, "isPresented", false)
        compare(RecordingHub.writtenAlbumIds.length, 0)
        compare(win.createdChanges, 0)
    }

    // --- pictures page ---

    function test_emptyPageThenOnePhoto() {
        const win = openFlow()
        const pictures = toPictures(win)
        verify(findChild(pictures, "emptyState").visible)
        verify(!findChild(pictures, "photoList").visible)
        verify(findChild(pictures, "addButton").visible)
        // The notice link opens the panel in a sheet of 40% of the height, without a handle.
        tap(findChild(findChild(pictures, "emptyState"), "noticeLink"))
        const sheet = findChild(pictures, "noticeSheet")
        tryVerify(() => sheet.showing && sheet.contentObject !== null)
        compare(sheet.fraction, 0.4)
        verify(!sheet.showsHandle)
        tap(findChild(sheet.contentObject, "okButton"))
        tryVerify(() => !sheet.isPresented && !findChild(sheet, "sheetPopup").visible)

        const url = photoFile(Fixtures.coordinates(300, 200))
        addPhoto(win, url)
        verify(!findChild(pictures, "emptyState").visible)
        verify(findChild(pictures, "photoList").visible)
        verify(!badgeShown(win, 0))
        // The photo is kept as the square crop at 1024 x 1024.
        compare(Fixtures.size(cell(win, 0).uiImage), Qt.size(1024, 1024))
    }

    // The grid hands the photos to QML as values, which the script engine keeps until its next
    // garbage collection: closing the flow must let them go all the same.
    function test_closingTheFlowLetsThePhotosGo() {
        const win = openFlow()
        toPictures(win)
        addPhoto(win)
        Fixtures.keepImage(album(win), 0, "uiImage")
        verify(Fixtures.keptImageIsShared)
        win.cover.isPresented = false
        tryVerify(() => !findChild(win.cover, "coverPopup").visible)
        tryVerify(() => !Fixtures.keptImageIsShared, 10000, "the photo let go once the flow is gone")
    }

    function test_aPhotoAlreadyInTheAlbumOpensTheNoticeAndAddsNothing() {
        const win = openFlow()
        const pictures = toPictures(win)
        const url = photoFile()
        addPhoto(win, url)
        findChild(pictures, "photoPicker").choose(url)
        const sheet = findChild(pictures, "noticeSheet")
        tryVerify(() => sheet.showing && sheet.contentObject !== null)
        verify(!cropCover(pictures).isPresented)
        wait(300)
        compare(album(win).count, 1)
        verify(!cropCover(pictures).isPresented)
        // "Ok" closes the panel; another photo then works as usual.
        tap(findChild(sheet.contentObject, "okButton"))
        tryVerify(() => !sheet.isPresented && !pictures.viewModel.showFullNotice)
        addPhoto(win)
        compare(album(win).count, 2)
    }

    function test_theSamePictureFromAnotherFileMarksOnlyTheLaterCopy() {
        const win = openFlow()
        toPictures(win)
        const picture = Fixtures.quadrants(240)
        addPhoto(win, photoFile(picture, "first.png"))
        addPhoto(win, photoFile())
        addPhoto(win, photoFile(picture, "second.png"))
        verify(!badgeShown(win, 0))
        verify(!badgeShown(win, 1))
        verify(badgeShown(win, 2))

        // Deleting the earlier copy removes the mark from the later one.
        deletePhoto(win, 0)
        compare(album(win).count, 2)
        verify(!badgeShown(win, 0))
        verify(!badgeShown(win, 1))
    }

    function test_deletingTheLaterCopyLeavesTheEarlierUnmarked() {
        const win = openFlow()
        toPictures(win)
        const picture = Fixtures.quadrants(240)
        addPhoto(win, photoFile(picture, "early.png"))
        addPhoto(win, photoFile(picture, "late.png"))
        verify(badgeShown(win, 1))
        // Cancelling the options changes nothing.
        tap(cell(win, 0))
        waitForAlert(win, "Options")
        mouseClick(findChild(alertPopup(win).contentItem, "actionSheetCancel"))
        tryVerify(() => !alertPopup(win).visible && !page(win).viewModel.isOptionsPresented)
        compare(album(win).count, 2)
        deletePhoto(win, 1)
        compare(album(win).count, 1)
        verify(!badgeShown(win, 0))
    }

    function test_cancelTheCropThenPickTheSameFileAgain() {
        const win = openFlow()
        const pictures = toPictures(win)
        const url = photoFile()
        pick(pictures, url, true)
        wait(200)
        compare(album(win).count, 0)
        // The same file again opens the crop again, and this time it is added.
        pick(pictures, url)
        tryCompare(album(win), "count", 1, 10000)
    }

    function test_eightPhotosHideTheAddButton() {
        const win = openFlow()
        const pictures = toPictures(win)
        for (let i = 0; i < 8; ++i)
            addPhoto(win)
        verify(!findChild(pictures, "addButton").visible)
        // A choice arriving now (say from a picker still open) is refused, and the user told.
        findChild(pictures, "photoPicker").choose(photoFile())
        waitForAlert(win, "Photo not added")
        compare(alertText(win, "alertMessage"), "An album holds at most 8 photos.")
        answerAlert(win)
        verify(!cropCover(pictures).isPresented)
        compare(album(win).count, 8)
        deletePhoto(win, 3)
        compare(album(win).count, 7)
        verify(findChild(pictures, "addButton").visible)
    }

    function test_picksDuringOneImportWaitInOrder() {
        const win = openFlow()
        AlbumCreationFixtures.install(win.flow.viewModel)
        const pictures = toPictures(win)
        AlbumCreationFixtures.holdLoads = true
        const urls = [photoFile(), photoFile(), photoFile()]
        findChild(pictures, "photoPicker").choose(urls[0])
        tryCompare(AlbumCreationFixtures, "heldLoads", 1)
        // The add button is off while a photo is on its way; picks still arriving wait their turn.
        verify(!findChild(pictures, "addButton").enabled)
        findChild(pictures, "photoPicker").choose(urls[1])
        findChild(pictures, "photoPicker").choose(urls[2])
        wait(100)
        compare(AlbumCreationFixtures.heldLoads, 1)
        AlbumCreationFixtures.holdLoads = false
        AlbumCreationFixtures.release()
        for (let i = 0; i < 3; ++i) {
            answerCrop(pictures)
            tryCompare(album(win), "count", i + 1, 10000)
        }
        tryVerify(() => !album(win).importing)
        for (let i = 0; i < 3; ++i)
            verify(urls[i].toString().endsWith(cell(win, i).itemIdentifier), cell(win, i).itemIdentifier)
        verify(findChild(pictures, "addButton").enabled)
    }

    function test_aPickThatNoLongerFitsIsRefusedWithASign() {
        const win = openFlow()
        AlbumCreationFixtures.install(win.flow.viewModel)
        const pictures = toPictures(win)
        for (let i = 0; i < 7; ++i)
            addPhoto(win)
        // The eighth photo is cropped; a ninth is chosen before the eighth is in.
        AlbumCreationFixtures.setHoldAnalyses(true)
        pick(pictures, photoFile())
        tryVerify(() => AlbumCreationFixtures.heldAnalyses === 1)
        verify(album(win).importing)
        verify(!findChild(win.flow, "doneButton").enabled)
        findChild(pictures, "photoPicker").choose(photoFile())
        AlbumCreationFixtures.setHoldAnalyses(false)
        AlbumCreationFixtures.release()
        tryCompare(album(win), "count", 8, 10000)
        waitForAlert(win, "Photo not added")
        compare(alertText(win, "alertMessage"), "An album holds at most 8 photos.")
        answerAlert(win)
        tryVerify(() => !album(win).importing)
        compare(album(win).count, 8)
        verify(!cropCover(pictures).isPresented)
    }

    function test_backDuringAnImportKeepsThePhoto_data() {
        return [
            { tag: "while the photo loads", step: "load" },
            { tag: "while the cropped photo is added", step: "add" },
        ]
    }
    function test_backDuringAnImportKeepsThePhoto(data) {
        const win = openFlow()
        AlbumCreationFixtures.install(win.flow.viewModel)
        let pictures = toPictures(win)
        const url = photoFile()
        if (data.step === "load") {
            AlbumCreationFixtures.holdLoads = true
            findChild(pictures, "photoPicker").choose(url)
            tryCompare(AlbumCreationFixtures, "heldLoads", 1)
        } else {
            AlbumCreationFixtures.setHoldAnalyses(true)
            pick(pictures, url)
            tryVerify(() => AlbumCreationFixtures.heldAnalyses === 1)
        }
        verify(album(win).importing)
        tap(findChild(win.flow, "backButton"))
        tryVerify(() => win.flow.title === "Give a name" && !findChild(win.flow, "pager").busy)
        AlbumCreationFixtures.holdLoads = false
        AlbumCreationFixtures.setHoldAnalyses(false)
        AlbumCreationFixtures.release()
        if (data.step === "add")
            tryCompare(album(win), "count", 1, 10000) // while the name page is on screen

        pictures = toPictures(win)
        if (data.step === "load")
            answerCrop(pictures) // the photo's crop was waiting for the page
        tryCompare(album(win), "count", 1, 10000)
        tryVerify(() => !album(win).importing)
        verify(url.toString().endsWith(cell(win, 0).itemIdentifier))
        compare(Fixtures.size(cell(win, 0).uiImage), Qt.size(1024, 1024))
    }

    // --- a photo on its way to its crop ---

    function preparingIndicator(pictures) { return findChild(pictures, "preparingIndicator") }
    /// Whether a press at the window point `point` ends on the indicator or inside it.
    function indicatorTakesPressAt(pictures, point) {
        const indicator = preparingIndicator(pictures)
        for (let at = Fixtures.topInputItemAt(indicator, point.x, point.y); at; at = at.parent) {
            if (at === indicator)
                return true
        }
        return false
    }

    // A pick that takes a while shows the indicator after a moment, in the flavour's look, and
    // until its crop opens; it takes no press from what works meanwhile, and the add step after
    // the crop shows none.
    function test_aSlowPickShowsTheIndicatorUntilItsCropOpens() {
        const win = openFlow()
        AlbumCreationFixtures.install(win.flow.viewModel)
        const pictures = toPictures(win)
        addPhoto(win)
        const indicator = preparingIndicator(pictures)
        verify(!indicator.visible)

        AlbumCreationFixtures.holdLoads = true
        const picked = Date.now()
        findChild(pictures, "photoPicker").choose(photoFile())
        compare(AlbumCreationFixtures.heldLoads, 1)
        verify(!indicator.visible, "not at once")
        tryVerify(() => indicator.visible, 3000)
        // A coarse timer may fire up to 5% early.
        verify(Date.now() - picked >= 285, "shown after " + (Date.now() - picked) + " ms")
        compare(indicator.color, Look.solidCardColor)
        const spinner = findChild(indicator, "preparingSpinner")
        verify(spinner.running)
        compare(spinner.palette.dark, Look.highlightColor)
        wait(300) // the spinner fades in
        screenshot(win.flow, "new-album-pictures-preparing")

        // Presses go through it to what lies below, and the notice link still opens the notice.
        verify(!indicatorTakesPressAt(pictures, indicator.mapToItem(null, indicator.width / 2, indicator.height / 2)))
        verify(!indicatorTakesPressAt(pictures, indicator.mapToItem(null, 4, indicator.height / 2)))
        tap(findChild(findChild(pictures, "photoList"), "noticeLink"))
        const sheet = findChild(pictures, "noticeSheet")
        tryVerify(() => sheet.showing && sheet.contentObject !== null)
        tap(findChild(sheet.contentObject, "okButton"))
        tryVerify(() => !sheet.isPresented && !findChild(sheet, "sheetPopup").visible)
        verify(indicator.visible)

        AlbumCreationFixtures.setHoldAnalyses(true)
        AlbumCreationFixtures.holdLoads = false
        AlbumCreationFixtures.release()
        waitForCrop(pictures)
        verify(!indicator.visible, "gone as the crop opens")
        answerCrop(pictures)
        waitForCropClosed(pictures)
        tryVerify(() => AlbumCreationFixtures.heldAnalyses === 1)
        wait(400)
        verify(album(win).importing)
        verify(!indicator.visible, "none while the cropped photo is added")
        AlbumCreationFixtures.setHoldAnalyses(false)
        AlbumCreationFixtures.release()
        tryCompare(album(win), "count", 2, 10000)
    }

    // A pick that comes to nothing takes the indicator with it.
    function test_aDroppedPickHidesTheIndicator_data() {
        return [
            { tag: "not a picture", kind: "empty" },
            { tag: "already in the album", kind: "again" }
        ]
    }
    function test_aDroppedPickHidesTheIndicator(data) {
        const win = openFlow()
        AlbumCreationFixtures.install(win.flow.viewModel)
        const pictures = toPictures(win)
        let url = photoFile()
        if (data.kind === "again")
            addPhoto(win, url)
        else
            url = Fixtures.makeFolder("not-a-picture-" + (++photoNumber), ["empty.png"]) + "/empty.png"
        AlbumCreationFixtures.holdLoads = true
        findChild(pictures, "photoPicker").choose(url)
        const indicator = preparingIndicator(pictures)
        tryVerify(() => indicator.visible, 3000)
        AlbumCreationFixtures.holdLoads = false
        AlbumCreationFixtures.release()
        tryVerify(() => !album(win).importing, 10000)
        verify(!indicator.visible)
        verify(!pictures.viewModel.showCropView)
        compare(pictures.viewModel.showFullNotice, data.kind === "again")
        compare(album(win).count, data.kind === "again" ? 1 : 0)
        verify(findChild(pictures, "addButton").enabled)
    }

    // --- Done ---

    function test_doneBelowTheMinimumKeepsThePage() {
        RecordingHub.setAlbumMinimumImages(3)
        const win = openFlow()
        toPictures(win)
        addPhoto(win)
        addPhoto(win)
        tap(findChild(win.flow, "doneButton"))
        waitForAlert(win, "More pictures required")
        compare(alertText(win, "alertMessage"), "A minimum of 3 photos are needed to train your photo for adventures")
        compare(alertText(win, "alertButton0"), "Ok, I will add more pictures")
        answerAlert(win)
        compare(RecordingHub.writtenAlbumIds.length, 0)
        compare(album(win).count, 2)
        verify(win.cover.isPresented)

        addPhoto(win)
        tap(findChild(win.flow, "doneButton"))
        tryCompare(win, "createdChanges", 1)
    }

    function test_doneIsOffWhileAPhotoLoads() {
        const win = openFlow()
        AlbumCreationFixtures.install(win.flow.viewModel)
        const pictures = toPictures(win)
        addPhoto(win)
        AlbumCreationFixtures.holdLoads = true
        findChild(pictures, "photoPicker").choose(photoFile())
        tryCompare(AlbumCreationFixtures, "heldLoads", 1)
        const done = findChild(win.flow, "doneButton")
        verify(!done.enabled)
        mouseClick(done)
        compare(RecordingHub.writtenAlbumIds.length, 0)
        AlbumCreationFixtures.holdLoads = false
        AlbumCreationFixtures.release()
        answerCrop(pictures)
        waitForCropClosed(pictures)
        tryCompare(album(win), "count", 2, 10000)
        tryVerify(() => done.enabled)
        const shown = [cell(win, 0).itemIdentifier, cell(win, 1).itemIdentifier]
        tap(done)
        tryCompare(win, "createdChanges", 1)
        compare(RecordingHub.uploadedIdentifiers, shown)
    }

    function test_doneWritesUploadsThenHandsTheAlbumBack() {
        const win = openFlow()
        toPictures(win, "Rex")
        addPhoto(win)
        addPhoto(win)
        tap(findChild(win.flow, "doneButton"))
        tryCompare(win, "createdChanges", 1)
        verify(win.closedBeforeCreated)
        const ids = RecordingHub.writtenAlbumIds
        compare(ids.length, 1)
        verify(/^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$/.test(ids[0]), ids[0])
        compare(RecordingHub.writtenNames, ["Rex"])
        compare(RecordingHub.writtenClasses, [Look.quovix ? "human" : "animal"])
        compare(RecordingHub.uploadedAlbumIds, [ids[0], ids[0]])
        compare(RecordingHub.uploadedSizes, [Qt.size(1024, 1024), Qt.size(1024, 1024)])
        // The hub's album record itself, read as a value.
        compare(win.created.id, ids[0])
        compare(win.created.name, "Rex")
        compare(win.created.status, "new")
        compare(win.created.albumClass, Look.quovix ? "human" : "animal")
        compare(win.created.userId, "u1")
        compare(typeof win.created.hasImageUrls, "boolean")
        verify(isNaN(win.created.createdAt.getTime()))
    }

    function test_aFailedWriteKeepsEverything() {
        RecordingHub.failWrite = true
        const win = openFlow()
        toPictures(win, "Rex")
        addPhoto(win)
        tap(findChild(win.flow, "doneButton"))
        waitForAlert(win, "Error")
        compare(alertText(win, "alertMessage"), "The album could not be saved.")
        verify(alertPopup(win).z > findChild(win.cover, "coverPopup").z)
        answerAlert(win)
        compare(RecordingHub.uploadCalls, 0)
        verify(win.cover.isPresented)
        compare(win.createdChanges, 0)
        compare(album(win).count, 1)
        compare(album(win).name, "Rex")
        verify(findChild(win.flow, "doneButton").enabled)

        // Done again creates the album.
        tap(findChild(win.flow, "doneButton"))
        tryCompare(win, "createdChanges", 1)
        compare(RecordingHub.writtenAlbumIds.length, 2)
        compare(win.created.id, RecordingHub.writtenAlbumIds[1])
    }

    function test_aFailedUploadRetriesTheSameAlbum() {
        const win = openFlow()
        toPictures(win)
        addPhoto(win)
        addPhoto(win)
        addPhoto(win)
        // The first photo goes up, the second fails.
        RecordingHub.failUploadCall = 2
        tap(findChild(win.flow, "doneButton"))
        waitForAlert(win, "Error")
        answerAlert(win)
        verify(win.cover.isPresented)
        compare(win.createdChanges, 0)
        compare(album(win).count, 3)

        tap(findChild(win.flow, "doneButton"))
        tryCompare(win, "createdChanges", 1)
        const id = RecordingHub.writtenAlbumIds[0]
        compare(RecordingHub.writtenAlbumIds, [id])
        // Every photo is stored once, in the one album: the retry sends only the last two.
        compare(RecordingHub.uploadedAlbumIds, [id, id, id])
        compare(RecordingHub.uploadCalls, 4)
        compare(win.created.id, id)
    }

    function test_afterAFailedUploadTheSavedNameAndStoredPhotosStay() {
        const win = openFlow()
        const pictures = toPictures(win, "Rex")
        addPhoto(win)
        addPhoto(win)
        addPhoto(win)
        RecordingHub.failUploadCall = 2
        tap(findChild(win.flow, "doneButton"))
        waitForAlert(win, "Error")
        answerAlert(win)

        // The first photo is stored: it says so and offers no delete; the others still can go.
        tryVerify(() => findChild(cell(win, 0), "storedBadge").visible)
        verify(!findChild(cell(win, 1), "storedBadge").visible)
        verify(findChild(pictures, "storedNote").visible)
        mouseClick(cell(win, 0))
        wait(200)
        verify(!pictures.viewModel.isOptionsPresented)
        deletePhoto(win, 2)
        compare(album(win).count, 2)
        const shown = [cell(win, 0).itemIdentifier, cell(win, 1).itemIdentifier]
        screenshot(win.flow, "new-album-pictures-saved")

        // The album is saved under its name: the name page says so and keeps it.
        tap(findChild(win.flow, "backButton"))
        tryVerify(() => win.flow.title === "Give a name" && findChild(page(win), "nameField") !== null
                  && !findChild(win.flow, "pager").busy)
        const field = findChild(page(win), "nameField")
        verify(field.readOnly)
        verify(findChild(page(win), "nameLockedReason").visible)
        typeName(win, "Max")
        compare(field.text, "Rex")
        compare(album(win).name, "Rex")
        screenshot(win.flow, "new-album-name-saved")

        toPictures(win)
        tap(findChild(win.flow, "doneButton"))
        tryCompare(win, "createdChanges", 1)
        // One album, holding exactly the photos on screen, handed back under the name on screen.
        compare(RecordingHub.writtenAlbumIds.length, 1)
        compare(RecordingHub.uploadedIdentifiers, shown)
        compare(win.created.id, RecordingHub.writtenAlbumIds[0])
        compare(win.created.name, "Rex")
    }

    function test_aDoubleTapOnDoneCreatesOneAlbum() {
        RecordingHub.delay = 200
        const win = openFlow()
        toPictures(win)
        addPhoto(win)
        const done = findChild(win.flow, "doneButton")
        mouseClick(done)
        mouseClick(done)
        verify(win.flow.viewModel.isUploading)
        verify(findChild(win.flow, "uploadIndicator").visible)
        verify(!findChild(win.flow, "backButton").enabled)
        tryCompare(win, "createdChanges", 1, 5000)
        compare(RecordingHub.writtenAlbumIds.length, 1)
        compare(RecordingHub.uploadCalls, 1)
    }

    function test_withoutASignedInUserTheFlowSaysSo() {
        RecordingHub.setSignedIn(false)
        const win = openFlow()
        toPictures(win)
        addPhoto(win)
        tap(findChild(win.flow, "doneButton"))
        waitForAlert(win, "Not signed in")
        answerAlert(win)
        compare(RecordingHub.writtenAlbumIds.length, 0)
        verify(win.cover.isPresented)
        compare(album(win).count, 1)
    }

    // --- screenshots ---

    function test_screenshots() {
        const win = openFlow()
        typeName(win, "Rex the dog")
        screenshot(win.flow, "new-album-name")

        toPictures(win, "Rex the dog")
        screenshot(win.flow, "new-album-pictures-empty")

        const picture = Fixtures.quadrants(240)
        addPhoto(win, photoFile(picture, "shot-a.png"))
        addPhoto(win, photoFile(Fixtures.bands(300, 200, true)))
        addPhoto(win, photoFile(picture, "shot-b.png"))
        screenshot(win.flow, "new-album-pictures")
    }
}
