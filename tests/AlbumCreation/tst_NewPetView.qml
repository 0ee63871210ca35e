import QtQuick
import QtTest
import Brivel.AlbumCreation
import Brivel.Core
import Brivel.Look
import Brivel.Testing
import Brivel.Tests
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
        BrivelManager.reset()
        while (ErrorQueue.count > 0)
            ErrorQueue.answer(ErrorQueue.current.id, 0)
    }

    // --- the window and its presentations ---

    function openFlow() {
        const win = createTemporaryObject(flowWindow, root)
        win.cover.isPresented = true
        tryVerify(() => win.flow !== null && findChild(win.flow, "nextButton") !== null)
        waitForRendering(win.flow)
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
                                        name || ("photo" + photoNumber + ".png"))
        verify(url.toString() !== "")
        return url
    }
    function cropCover(pictures) { return findChild(pictures, "cropCover") }
    function waitForCrop(pictures) {
        const cover = cropCover(pictures)
        tryVerify(() => cover.navigation && cover.navigation.currentItem && findChild(cover.navigation.currentItem, "doneButton"))
        return cover.navigation.currentItem
    }
    /// Chooses `url` in the picker; confirms the crop unless `cancel`.
    function pick(pictures, url, cancel) {
        findChild(pictures, "photoPicker").choose(url)
        const crop = waitForCrop(pictures)
        waitForRendering(crop)
        mouseClick(findChild(crop, cancel ? "cancelButton" : "doneButton"))
        tryVerify(() => !cropCover(pictures).isPresented && !findChild(cropCover(pictures), "coverPopup").visible)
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
        compare(BrivelManager.writtenAlbumIds.length, 0)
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
        mouseClick(findChild(sheet.contentObject, "okButton"))
        tryVerify(() => !sheet.isPresented && !findChild(sheet, "sheetPopup").visible)

        const url = photoFile(Fixtures.coordinates(300, 200))
        addPhoto(win, url)
        verify(!findChild(pictures, "emptyState").visible)
        verify(findChild(pictures, "photoList").visible)
        verify(!badgeShown(win, 0))
        // The photo is kept as the square crop at 1024 x 1024.
        compare(Fixtures.size(cell(win, 0).uiImage), Qt.size(1024, 1024))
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
        mouseClick(findChild(sheet.contentObject, "okButton"))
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
        // A choice arriving now (say from a picker still open) is dropped.
        findChild(pictures, "photoPicker").choose(photoFile())
        wait(300)
        verify(!cropCover(pictures).isPresented)
        compare(album(win).count, 8)
        deletePhoto(win, 3)
        compare(album(win).count, 7)
        verify(findChild(pictures, "addButton").visible)
    }

    function test_aPhotoChosenWhileAnotherIsAddedWaitsForIt() {
        const win = openFlow()
        const pictures = toPictures(win)
        for (let i = 0; i < 7; ++i)
            addPhoto(win)
        // The eighth photo is cropped; a ninth is chosen before the eighth is in.
        findChild(pictures, "photoPicker").choose(photoFile())
        const crop = waitForCrop(pictures)
        waitForRendering(crop)
        mouseClick(findChild(crop, "doneButton"))
        verify(album(win).importing)
        verify(!findChild(win.flow, "doneButton").enabled)
        findChild(pictures, "photoPicker").choose(photoFile())
        tryCompare(album(win), "count", 8, 10000)
        tryVerify(() => !album(win).importing)
        wait(300)
        compare(album(win).count, 8)
        verify(!cropCover(pictures).isPresented)
    }

    // --- Done ---

    function test_doneBelowTheMinimumKeepsThePage() {
        BrivelManager.setMinimumImages(3)
        const win = openFlow()
        toPictures(win)
        addPhoto(win)
        addPhoto(win)
        tap(findChild(win.flow, "doneButton"))
        waitForAlert(win, "More pictures required")
        compare(alertText(win, "alertMessage"), "A minimum of 3 photos are needed to train your photo for adventures")
        compare(alertText(win, "alertButton0"), "Ok, I will add more pictures")
        answerAlert(win)
        compare(BrivelManager.writtenAlbumIds.length, 0)
        compare(album(win).count, 2)
        verify(win.cover.isPresented)

        addPhoto(win)
        tap(findChild(win.flow, "doneButton"))
        tryCompare(win, "createdChanges", 1)
    }

    function test_doneWritesUploadsThenHandsTheAlbumBack() {
        const win = openFlow()
        toPictures(win, "Rex")
        addPhoto(win)
        addPhoto(win)
        tap(findChild(win.flow, "doneButton"))
        tryCompare(win, "createdChanges", 1)
        verify(win.closedBeforeCreated)
        const ids = BrivelManager.writtenAlbumIds
        compare(ids.length, 1)
        verify(/^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$/.test(ids[0]), ids[0])
        compare(BrivelManager.writtenNames, ["Rex"])
        compare(BrivelManager.writtenClasses, [Look.quovix ? "human" : "animal"])
        compare(BrivelManager.uploadedAlbumIds, [ids[0], ids[0]])
        compare(BrivelManager.uploadedSizes, [Qt.size(1024, 1024), Qt.size(1024, 1024)])
        compare(win.created.id, ids[0])
        compare(win.created.name, "Rex")
        compare(win.created.status, "new")
    }

    function test_aFailedWriteKeepsEverything() {
        BrivelManager.failWrite = true
        const win = openFlow()
        toPictures(win, "Rex")
        addPhoto(win)
        tap(findChild(win.flow, "doneButton"))
        waitForAlert(win, "Error")
        compare(alertText(win, "alertMessage"), "The album could not be saved.")
        verify(alertPopup(win).z > findChild(win.cover, "coverPopup").z)
        answerAlert(win)
        compare(BrivelManager.uploadCalls, 0)
        verify(win.cover.isPresented)
        compare(win.createdChanges, 0)
        compare(album(win).count, 1)
        compare(album(win).name, "Rex")
        verify(findChild(win.flow, "doneButton").enabled)

        // Done again creates the album.
        tap(findChild(win.flow, "doneButton"))
        tryCompare(win, "createdChanges", 1)
        compare(BrivelManager.writtenAlbumIds.length, 2)
        compare(win.created.id, BrivelManager.writtenAlbumIds[1])
    }

    function test_aFailedUploadRetriesTheSameAlbum() {
        const win = openFlow()
        toPictures(win)
        addPhoto(win)
        addPhoto(win)
        addPhoto(win)
        // The first photo goes up, the second fails.
        BrivelManager.failUploadCall = 2
        tap(findChild(win.flow, "doneButton"))
        waitForAlert(win, "Error")
        answerAlert(win)
        verify(win.cover.isPresented)
        compare(win.createdChanges, 0)
        compare(album(win).count, 3)

        tap(findChild(win.flow, "doneButton"))
        tryCompare(win, "createdChanges", 1)
        const id = BrivelManager.writtenAlbumIds[0]
        compare(BrivelManager.writtenAlbumIds, [id])
        // Every photo is stored once, in the one album: the retry sends only the last two.
        compare(BrivelManager.uploadedAlbumIds, [id, id, id])
        compare(BrivelManager.uploadCalls, 4)
        compare(win.created.id, id)
    }

    function test_aDoubleTapOnDoneCreatesOneAlbum() {
        BrivelManager.delay = 200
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
        compare(BrivelManager.writtenAlbumIds.length, 1)
        compare(BrivelManager.uploadCalls, 1)
    }

    function test_withoutASignedInUserTheFlowSaysSo() {
        BrivelManager.setSignedIn(false)
        const win = openFlow()
        toPictures(win)
        addPhoto(win)
        tap(findChild(win.flow, "doneButton"))
        waitForAlert(win, "Not signed in")
        answerAlert(win)
        compare(BrivelManager.writtenAlbumIds.length, 0)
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
