pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.PhotoPickerTests
import Brivel.Testing
import Brivel.UI

ScreenTestCase {
    id: root
    name: "PhotoPicker"
    width: 390
    height: 844
    visible: true

    property url folder
    property url startFolder

    /// A full-screen cover holding a picker, and a press counter under the picker's grid.
    Component {
        id: coverComponent
        FullScreenCover {
            id: cover
            readonly property var picker: contentObject ? contentObject.picker : null
            readonly property var contentObject: navigation ? navigation.currentItem : null
            content: Component {
                Item {
                    readonly property alias picker: picker
                    readonly property alias presses: below.presses
                    MouseArea {
                        id: below
                        objectName: "below"
                        property int presses: 0
                        anchors.fill: parent
                        onPressed: presses++
                    }
                    PhotoPicker {
                        id: picker
                        startFolder: root.startFolder
                    }
                }
            }
        }
    }
    Component { id: hostileComponent; HostileFolder {} }
    SignalSpy { id: picks; signalName: "picked" }
    SignalSpy { id: cancels; signalName: "cancelled" }

    function initTestCase() {
        folder = Fixtures.makeFolder("pictures", ["b.png", "A.JPG", "notes.txt", "c.gif", "trips/d.jpeg", ".hidden.jpg"])
    }

    /// Opens the picker on `start` (the pictures folder by default) inside a cover, as the
    /// new-album flow does, and waits for its `count` entries; the cover.
    function openPicker(start, count) {
        startFolder = start || folder
        const cover = createTemporaryObject(coverComponent, root)
        cover.isPresented = true
        tryVerify(() => cover.picker !== null)
        const picker = cover.picker
        picks.target = picker
        picks.clear()
        cancels.target = picker
        cancels.clear()
        picker.open()
        const sheet = findChild(picker, "photoPickerSheet")
        tryVerify(() => sheet.opened)
        tryVerify(() => picker.entries.status === PhotoFolderModel.Ready && picker.entries.count === (count || 4))
        return cover
    }
    /// Opens the picker on `start` without waiting for entries.
    function openPickerOn(start) {
        startFolder = start
        const cover = createTemporaryObject(coverComponent, root)
        cover.isPresented = true
        tryVerify(() => cover.picker !== null)
        cover.picker.open()
        tryVerify(() => findChild(cover.picker, "photoPickerSheet").opened)
        return cover
    }
    function entry(picker, name) { return findChild(picker.grid, name) }
    function names(picker) {
        const result = []
        for (let i = 0; i < picker.entries.count; ++i)
            result.push(picker.entries.get(i, "fileName"))
        return result
    }
    function pickedName(index) {
        const id = picks.signalArguments[index][0].itemIdentifier
        return id.substring(id.lastIndexOf("/") + 1)
    }

    function test_showsFoldersThenImagesOnly() {
        const picker = openPicker().picker
        compare(names(picker), ["trips", "A.JPG", "b.png", "c.gif"])
        compare(findChild(picker, "photoPickerTitle").text, "Choose a Photo")
        compare(findChild(picker, "photoPickerFolder").text, "pictures")
        windowShot(picker.grid, "photo-picker")
    }

    function test_drawnAboveTheCoverItOpensFrom() {
        const cover = openPicker()
        const picker = cover.picker
        const sheet = findChild(picker, "photoPickerSheet")
        // What a press at the picker's centre reaches belongs to the picker, not the cover.
        const hit = Fixtures.topInputItemAt(picker.grid, root.width / 2, root.height / 2)
        verify(hit !== null)
        let inside = false
        for (let at = hit; at; at = at.parent)
            inside = inside || at === picker.grid
        verify(inside, "the press reaches " + hit)
        verify(Fixtures.receivesInput(entry(picker, "photoPickerFile_b.png")))
        verify(!Fixtures.receivesInput(findChild(cover.contentObject, "below")))
    }

    function test_aClickPicksAndTheSameFileAgainIsANewPick() {
        const cover = openPicker()
        const picker = cover.picker
        tap(entry(picker, "photoPickerFile_b.png"))
        compare(picks.count, 1)
        compare(pickedName(0), "b.png")
        tryVerify(() => !findChild(picker, "photoPickerSheet").visible)
        verify(!picker.isPresented)
        compare(cancels.count, 0)

        picker.open()
        tryVerify(() => findChild(picker, "photoPickerSheet").opened)
        tap(entry(picker, "photoPickerFile_b.png"))
        compare(picks.count, 2)
        compare(pickedName(1), "b.png")
        verify(picks.signalArguments[1][0].selection > picks.signalArguments[0][0].selection)
        compare(cover.contentObject.presses, 0)
    }

    function test_aDoubleClickPicksOnceAndNothingBelowGetsTheSecondPress() {
        const cover = openPicker()
        const picker = cover.picker
        const file = entry(picker, "photoPickerFile_A.JPG")
        mouseClick(file)
        mouseDoubleClickSequence(file)
        tryVerify(() => !findChild(picker, "photoPickerSheet").visible)
        compare(picks.count, 1)
        compare(pickedName(0), "A.JPG")
        compare(cover.contentObject.presses, 0)
    }

    function test_keyboard_data() {
        return [
            { tag: "Return picks the current photo", keys: [Qt.Key_Right, Qt.Key_Right, Qt.Key_Right, Qt.Key_Return], picked: "b.png" },
            { tag: "Enter on the first photo", keys: [Qt.Key_Down, Qt.Key_Right, Qt.Key_Enter], picked: "A.JPG" },
            { tag: "Escape cancels", keys: [Qt.Key_Right, Qt.Key_Escape], picked: "" },
        ]
    }
    function test_keyboard(data) {
        const picker = openPicker().picker
        for (const key of data.keys)
            keyClick(key)
        tryVerify(() => !findChild(picker, "photoPickerSheet").visible)
        compare(picks.count, data.picked ? 1 : 0)
        compare(cancels.count, data.picked ? 0 : 1)
        if (data.picked)
            compare(pickedName(0), data.picked)
    }

    function test_eachOpeningGivesTheKeysToThePhotos() {
        const picker = openPicker().picker
        // Tab moves to Cancel and shows it; the photos show no current one meanwhile.
        keyClick(Qt.Key_Tab)
        const cancel = findChild(picker, "photoPickerCancel")
        verify(cancel.activeFocus)
        verify(findChild(cancel, "focusRing").visible)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !findChild(picker, "photoPickerSheet").visible)
        compare(cancels.count, 1)

        picker.open()
        tryVerify(() => findChild(picker, "photoPickerSheet").opened)
        verify(picker.grid.activeFocus)
        for (const key of [Qt.Key_Right, Qt.Key_Right, Qt.Key_Right, Qt.Key_Return])
            keyClick(key)
        tryVerify(() => !findChild(picker, "photoPickerSheet").visible)
        compare(picks.count, 1)
        compare(pickedName(0), "b.png")
    }

    function test_tabGoesRoundAndShowsWhereTheKeysAre() {
        const picker = openPicker().picker
        const cancel = findChild(picker, "photoPickerCancel")
        const up = findChild(picker, "photoPickerUp")
        keyClick(Qt.Key_Tab)
        verify(cancel.activeFocus)
        keyClick(Qt.Key_Tab)
        verify(up.activeFocus)
        verify(findChild(up, "focusRing").visible)
        verify(!findChild(cancel, "focusRing").visible)
        // Back on the photos, the first one is marked as where the keys act.
        keyClick(Qt.Key_Tab)
        verify(picker.grid.activeFocus)
        compare(picker.grid.currentIndex, 0)
        verify(findChild(picker.grid.currentItem, "photoPickerCurrent").visible)
        keyClick(Qt.Key_Backtab)
        verify(up.activeFocus)
        verify(!findChild(picker.grid.currentItem, "photoPickerCurrent").visible)
        // Return on a focused button presses it: the parent folder opens.
        keyClick(Qt.Key_Return)
        tryVerify(() => findChild(picker, "photoPickerFolder").text !== "pictures")
        picker.cancel()
    }

    function test_aFolderThatCannotBeOpenedSaysSo_data() {
        return [
            { tag: "a folder that is gone", path: "/gone" },
            { tag: "a file, not a folder", path: "/A.JPG" },
        ]
    }
    function test_aFolderThatCannotBeOpenedSaysSo(data) {
        const start = String(folder) + data.path
        const cover = openPickerOn(start)
        const picker = cover.picker
        verify(!picker.canOpenFolder)
        compare(findChild(picker, "photoPickerFolder").text, data.path.substring(1))
        const message = findChild(picker, "photoPickerEmpty")
        verify(message.visible)
        compare(message.text, "This folder cannot be opened.")
        // Nothing is listed in its place (the working directory's files least of all).
        compare(picker.grid.count, 0)
        picker.cancel()
    }

    // FIFOs, devices and /proc's files named like photos are not listed; the thumbnails of a
    // sparse 50 GiB file and of a damaged one end in their names, and hold up no other.
    function test_aFolderOfHostileEntries() {
        const hostile = createTemporaryObject(hostileComponent, root)
        verify(hostile.made)
        // Each file that does not show says why once, and nothing else is printed.
        ignoreWarning(/QQuickImage: The photo is too large to load\.$/)
        ignoreWarning(/QQuickImage: The photo's size cannot be read\.$/)
        failOnWarning(/./)
        const picker = openPicker(hostile.url, 6).picker
        compare(names(picker), ["sub", "sub-link", "damaged.jpg", "huge.jpg", "photo-link.jpg", "photo.jpg"])
        for (const name of ["photo.jpg", "photo-link.jpg"])
            tryCompare(findChild(entry(picker, "photoPickerFile_" + name), "photoPickerThumbnail"), "status", Image.Ready)
        for (const name of ["huge.jpg", "damaged.jpg"]) {
            const tile = entry(picker, "photoPickerFile_" + name)
            tryCompare(findChild(tile, "photoPickerThumbnail"), "status", Image.Error)
            verify(findChild(tile, "photoPickerName").visible)
        }
        picker.cancel()
    }

    function test_cancelButtonAnnouncesNothing() {
        const picker = openPicker().picker
        tap(findChild(picker, "photoPickerCancel"))
        tryVerify(() => !findChild(picker, "photoPickerSheet").visible)
        compare(picks.count, 0)
        compare(cancels.count, 1)
    }

    function test_foldersOpenAndBackspaceGoesUp() {
        const picker = openPicker().picker
        tap(entry(picker, "photoPickerFolder_trips"))
        tryVerify(() => picker.entries.count === 1 && picker.entries.get(0, "fileName") === "d.jpeg")
        compare(findChild(picker, "photoPickerFolder").text, "trips")
        compare(findChild(picker, "photoPickerUp").text, "\u2039 pictures")
        keyClick(Qt.Key_Backspace)
        tryVerify(() => picker.entries.count === 4)
        compare(findChild(picker, "photoPickerFolder").text, "pictures")
        tap(findChild(picker, "photoPickerUp"))
        tryVerify(() => findChild(picker, "photoPickerFolder").text !== "pictures")
        // Each opening starts in the start folder again.
        picker.cancel()
        tryVerify(() => !findChild(picker, "photoPickerSheet").visible)
        picker.open()
        compare(findChild(picker, "photoPickerFolder").text, "pictures")
        picker.cancel()
    }

    function test_chooseAnnouncesANewSelectionEachTime() {
        const picker = openPicker().picker
        picker.cancel()
        cancels.clear()
        const file = Qt.resolvedUrl("tst_PhotoPicker.qml")
        picker.choose(file)
        picker.choose(file)
        compare(picks.count, 2)
        const first = picks.signalArguments[0][0]
        const second = picks.signalArguments[1][0]
        verify(first.itemIdentifier.endsWith("/tst_PhotoPicker.qml"))
        compare(second.itemIdentifier, first.itemIdentifier)
        verify(second.selection > first.selection)
    }

    // The user's folder and file names, drawn exactly as they are written.
    function test_namesShownAsWritten() {
        const folderName = "<b>noir &amp; <i>rain"
        const fileName = "<img src=\"noir.png\" width=\"300\" height=\"300\"> rain.png"
        const top = Fixtures.makeFolder("marked", [folderName + "/" + fileName, folderName + "/inner/a.png"])
        const picker = openPicker(top, 1).picker
        tryVerify(() => entry(picker, "photoPickerFolder_" + folderName) !== null)
        const folderTile = entry(picker, "photoPickerFolder_" + folderName)
        verifyDrawnAsWritten(findChild(folderTile, "photoPickerName"), folderName)
        tap(folderTile)
        tryVerify(() => picker.entries.count === 2)
        verifyDrawnAsWritten(findChild(picker, "photoPickerFolder"), folderName)
        // An empty file does not show as a picture: its name stands in.
        tryVerify(() => entry(picker, "photoPickerFile_" + fileName) !== null)
        const name = findChild(entry(picker, "photoPickerFile_" + fileName), "photoPickerName")
        tryVerify(() => name.visible)
        verifyDrawnAsWritten(name, fileName)
        tryVerify(() => entry(picker, "photoPickerFolder_inner") !== null)
        tap(entry(picker, "photoPickerFolder_inner"))
        tryVerify(() => picker.entries.count === 1)
        verifyDrawnAsWritten(findChild(picker, "photoPickerUp").contentItem, "\u2039 " + folderName)
        picker.cancel()
    }
}
