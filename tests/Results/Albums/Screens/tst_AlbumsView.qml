pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Core
import Brivel.Look
import Brivel.Results
import Brivel.Testing
import Brivel.AlbumsTests
import Brivel.UI

ScreenTestCase {
    id: root
    name: "AlbumsView"

    Component {
        id: tabWindow
        AppWindow {
            alerts: ErrorQueue
            colorScheme: Look.colorScheme
            readonly property var tab: stack.currentItem
            NavigationStack {
                id: stack
                anchors.fill: parent
                rootComponent: Component {
                    AlbumsView {}
                }
            }
        }
    }

    function init() {
        RecordingHub.reset()
        AlbumsFixtures.reset()
        clearAlerts()
    }

    function openTab(tabBarHeight) {
        const win = createTemporaryObject(tabWindow, root)
        if (tabBarHeight)
            win.safeArea.tabBar = tabBarHeight
        tryVerify(() => win.tab !== null && win.tab.isOnScreen)
        return win
    }
    function list(win) { return findChild(win.tab, "albumList") }
    function card(win, id) { return findChild(list(win), "albumCard_" + id) }
    function cover(win, name) { return findChild(win.tab, name) }
    function details(win) {
        const c = cover(win, "albumDetailsCover")
        return c.navigation ? c.navigation.currentItem : null
    }
    function waitForCards(win, count) {
        tryCompare(win.tab.viewModel.albums, "count", count)
        waitForItemPolished(list(win))
    }
    function putAlbums(count) {
        for (let i = 0; i < count; ++i)
            AlbumsFixtures.putAlbum("a" + i, "Album " + i, i % 4 === 3 ? "failed" : "trained",
                                    ["file:///photos/" + i + ".jpg"], 100 * (count - i))
    }

    function test_absentListShowsOnlyTheTitle() {
        RecordingHub.setSignedIn(false)
        const win = openTab()
        tryVerify(() => !BrivelManager.userAlbumsLoaded)
        AlbumsFixtures.putAlbum("a1", "Rex", "new")
        wait(50)
        verify(!list(win).visible)
        verify(!findChild(win.tab, "albumEmptyView").parent.visible)
        verify(!findChild(win.tab, "createAlbumButton").visible)
        verify(findChild(win.tab, "largeTitle").visible)
        compare(findChild(win.tab, "largeTitle").text, "Albums")
    }

    function test_emptyListShowsTheEmptyState() {
        const win = openTab(90)
        tryVerify(() => BrivelManager.userAlbumsLoaded)
        const empty = findChild(win.tab, "albumEmptyView")
        tryVerify(() => empty.parent.visible)
        verify(!list(win).visible)
        verify(!findChild(win.tab, "createAlbumButton").visible)
        win.update() // a frame to wait for
        windowShot(win.tab, "albums-tab-empty")

        tap(findChild(empty, "createFirstAlbumButton"))
        compare(AlbumsFixtures.events, ["createNewPet"])
        verify(cover(win, "newPetCover").isPresented)
        verify(!cover(win, "albumDetailsCover").isPresented)
    }

    function photo(hue) {
        return String(Fixtures.writePhoto(Fixtures.filled(200, 200, Qt.hsla(hue, 0.6, 0.55, 1)), "tab-" + hue + ".png"))
    }

    function test_cardsNewestFirstUnderTheFloatingButton() {
        AlbumsFixtures.putAlbum("old", "Oldest", "trained", [photo(0.1)], 300)
        AlbumsFixtures.putAlbum("mid", "Middle", "failed", [photo(0.5), photo(0.7)], 200)
        AlbumsFixtures.putAlbum("new", "Newest", "new", null, 100)
        const win = openTab(90)
        waitForCards(win, 3)
        const view = list(win)
        verify(view.visible)
        const first = card(win, "new"), second = card(win, "mid"), third = card(win, "old")
        verify(first.y < second.y && second.y < third.y)
        compare(second.y - (first.y + first.height), 10)
        compare(third.y - (second.y + second.height), 10)
        const top = first.mapToItem(view, 0, 0)
        compare(top.x, 20)
        compare(top.y, 20)
        compare(first.width, view.width - 40)
        compare(first.context.isSelection, false)
        compare(findChild(second, "statusBadgeLabel").text, "Failed")

        const button = findChild(win.tab, "createAlbumButton")
        verify(button.visible)
        const content = win.tab.contentItem
        const bottom = button.mapToItem(content, 0, button.height).y
        compare(content.height - bottom, 40 + win.tab.safeBottom)
        compare(view.footerItem.height, 20 + 100 + win.tab.safeBottom)
        wait(200) // the photos load
        win.update()
        windowShot(win.tab, "albums-tab")

        tap(button)
        compare(AlbumsFixtures.events, ["createNewPet"])
        verify(cover(win, "newPetCover").isPresented)
    }

    function test_cardOpensThatAlbumsDetails() {
        putAlbums(3)
        const win = openTab()
        waitForCards(win, 3)
        tap(card(win, "a1"))
        const detailsCover = cover(win, "albumDetailsCover")
        tryVerify(() => details(win) !== null)
        compare(win.tab.presentedAlbum.id, "a1")
        compare(details(win).viewModel.album.id, "a1")
        compare(details(win).viewModel.album.name, "Album 1")
        tryVerify(() => !details(win).navigation.busy && findChild(details(win), "closeButton") !== null)
        mouseClick(findChild(details(win), "closeButton"))
        tryVerify(() => !detailsCover.isPresented)
        compare(win.tab.presentedAlbum, null)
        tryVerify(() => win.tab.isOnScreen)
    }

    function test_liveChangesReachEveryCard() {
        AlbumsFixtures.putAlbum("a1", "Rex", "pending", ["file:///photos/1.jpg"], 20)
        AlbumsFixtures.putAlbum("a2", "Luna", "new", null, 10)
        const win = openTab()
        waitForCards(win, 2)
        compare(findChild(card(win, "a1"), "statusBadgeLabel").text, "Pending")
        verify(findChild(card(win, "a2"), "spinner").visible)
        AlbumsFixtures.putAlbum("a1", "Rex", "trained", ["file:///photos/1.jpg"], 20)
        AlbumsFixtures.putAlbum("a2", "Luna", "new", ["file:///photos/2.jpg", "file:///photos/3.jpg"], 10)
        tryCompare(findChild(card(win, "a1"), "statusBadgeLabel"), "text", "Trained")
        tryCompare(findChild(card(win, "a2"), "countLabel"), "text", "2 photos")
        verify(findChild(card(win, "a2"), "arrowDisc").visible)
        verify(!findChild(card(win, "a2"), "spinner").visible)
        // The details opened now show the current record.
        tap(card(win, "a1"))
        tryVerify(() => details(win) !== null)
        compare(details(win).viewModel.album.status, "trained")
    }

    function test_reTapScrollsToTheTopOnlyWhileDisplayed() {
        putAlbums(12)
        const win = openTab()
        waitForCards(win, 12)
        const view = list(win)
        const handed = createTemporaryQmlObject('import QtTest; SignalSpy { signalName: "tappedTwiceHandled" }', root)
        handed.target = win.tab

        view.contentY = 400
        win.tab.tappedTwice = true
        tryCompare(handed, "count", 1)
        win.tab.tappedTwice = false
        tryCompare(view, "contentY", view.originY)

        // Under the details cover the tab is not displayed: nothing scrolls, the flag still goes back.
        view.contentY = 400
        tap(card(win, "a2"))
        tryVerify(() => !win.tab.isOnScreen)
        win.tab.tappedTwice = true
        tryCompare(handed, "count", 2)
        win.tab.tappedTwice = false
        wait(400)
        compare(view.contentY, 400)
    }

    function test_createdAlbumOpensOnceTheFlowHasClosed_data() {
        return [
            { tag: "handed over after the cover closed", before: false, created: true },
            { tag: "handed over while the cover was still up", before: true, created: true },
            { tag: "no album written", before: false, created: false },
        ]
    }
    function test_createdAlbumOpensOnceTheFlowHasClosed(data) {
        AlbumsFixtures.putAlbum("a1", "Rex", "trained", ["file:///photos/1.jpg"])
        const win = openTab()
        waitForCards(win, 1)
        tap(findChild(win.tab, "createAlbumButton"))
        const flowCover = cover(win, "newPetCover")
        const detailsCover = cover(win, "albumDetailsCover")
        tryVerify(() => flowCover.navigation && flowCover.navigation.currentItem)
        const flow = flowCover.navigation.currentItem
        tryVerify(() => !flowCover.navigation.busy)
        const made = AlbumsFixtures.album("fresh", "Biscuit", "new", [])
        if (data.before && data.created) {
            flow.createdAlbum = made
            wait(50)
            verify(!detailsCover.isPresented, "waits for the flow's cover")
        }
        flow.dismiss()
        if (!data.before && data.created)
            flow.createdAlbum = made
        tryVerify(() => !flowCover.isPresented)
        if (!data.created) {
            wait(400)
            verify(!detailsCover.isPresented)
            compare(win.tab.presentedAlbum, null)
            return
        }
        tryVerify(() => detailsCover.isPresented)
        compare(win.tab.presentedAlbum.id, "fresh")
        tryVerify(() => details(win) !== null)
        compare(details(win).viewModel.album.name, "Biscuit")
    }
}
