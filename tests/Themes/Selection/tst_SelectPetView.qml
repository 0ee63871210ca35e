pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Core
import Brivel.Look
import Brivel.Testing
import Brivel.SelectionTests
import Brivel.Themes
import Brivel.UI

ScreenTestCase {
    id: root
    name: "SelectPetView"

    Component {
        id: homeWindow
        AppWindow {
            id: win
            alerts: ErrorQueue
            colorScheme: Look.colorScheme
            property alias stack: stack
            /// The screens that came on top of the stack, in order, by name.
            property var tops: []
            NavigationStack {
                id: stack
                anchors.fill: parent
                rootComponent: Component {
                    AppScreen { objectName: "homeList"; title: "Home"; background: AppBackground {} }
                }
                onCurrentItemChanged: if (currentItem) win.tops = win.tops.concat([currentItem.objectName])
            }
        }
    }
    Component {
        id: detailPage
        ThemeDetailView {}
    }

    function init() {
        SelectionFixtures.reset()
        clearAlerts()
    }

    function album(id, status) { return { id: id, status: status, name: "Album " + id } }

    /// The Home list, the details of theme "t1" and, through "Use this theme", the selection.
    function openSelection() {
        const win = createTemporaryObject(homeWindow, root)
        tryVerify(() => win.stack.currentItem && win.stack.currentItem.objectName === "homeList")
        const details = win.stack.currentItem.push(detailPage, { theme: SelectionFixtures.theme("t1", "Oil", "oil"), dismissTheme: false, themeImages: [] })
        tryVerify(() => !win.stack.busy && details.isOnScreen)
        tap(findChild(details, "useThemeButton"))
        tryVerify(() => win.stack.currentItem.objectName === "selectPetView" && !win.stack.busy)
        return win.stack.currentItem
    }
    function windowOf(selection) { return selection.Window.window }
    function listedIds(selection) {
        const model = selection.viewModel.albums
        const ids = []
        for (let i = 0; i < model.count; ++i)
            ids.push(model.idAt(i))
        return ids
    }
    function row(selection, index) { return findChild(findChild(selection, "albumList"), "albumRow" + index) }
    function cover(selection) { return findChild(selection, "generationCover") }
    function generationScreen(selection) {
        const c = cover(selection)
        return c.navigation ? c.navigation.currentItem : null
    }
    /// Taps the first album and waits until its request ended one way or another.
    function tapFirstAlbum(selection) {
        tryVerify(() => row(selection, 0) !== null)
        tap(row(selection, 0))
    }

    // --- what is listed ---

    function test_listsOnlyTrainedAlbums_data() {
        return [
            { tag: "mixed, in the hub's order",
              albums: [album("n1", "new"), album("t1", "trained"), album("p1", "pending"), album("t2", "trained"), album("f1", "failed")],
              listed: ["t1", "t2"] },
            { tag: "none trained", albums: [album("n1", "new"), album("p1", "pending"), album("f1", "failed")], listed: [] },
            { tag: "no albums", albums: [], listed: [] },
        ]
    }
    function test_listsOnlyTrainedAlbums(data) {
        const selection = openSelection()
        SelectionFixtures.sendAlbums(data.albums)
        tryVerify(() => selection.viewModel.albums.loaded)
        compare(listedIds(selection), data.listed)
        compare(findChild(selection, "albumList").visible, data.listed.length > 0)
        compare(findChild(selection, "emptyState").visible, data.listed.length === 0)
        compare(findChild(selection, "heading").text, "Select your album")
    }

    function test_anAlbumThatFinishesTrainingJoinsLive() {
        const selection = openSelection()
        SelectionFixtures.sendAlbums([album("t1", "trained"), album("p1", "pending")])
        tryVerify(() => listedIds(selection).length === 1)
        SelectionFixtures.sendAlbums([album("n2", "new"), album("t1", "trained"), album("p1", "trained")])
        tryVerify(() => listedIds(selection).length === 2)
        compare(listedIds(selection), ["t1", "p1"])
        tryVerify(() => row(selection, 1) !== null && row(selection, 1).visible)
    }

    function test_emptyPanelGivesWayToTheFirstTrainedAlbum() {
        const selection = openSelection()
        SelectionFixtures.sendAlbums([album("p1", "pending")])
        tryVerify(() => findChild(selection, "emptyState").visible)
        screenshot(selection, "album-selection-empty")
        SelectionFixtures.sendAlbums([album("p1", "trained")])
        tryVerify(() => findChild(selection, "albumList").visible)
        verify(!findChild(selection, "emptyState").visible)
    }

    function test_onlyTheTitleUntilTheAlbumsArrive() {
        const selection = openSelection()
        wait(50)
        verify(findChild(selection, "heading").visible)
        verify(!findChild(selection, "emptyState").visible)
        verify(!findChild(selection, "albumList").visible)
    }

    function test_goToAlbumsOnlySwitchesTheTab() {
        const selection = openSelection()
        const win = windowOf(selection)
        SelectionFixtures.sendAlbums([])
        tryVerify(() => findChild(selection, "emptyState").visible)
        tap(findChild(selection, "goToAlbumsButton"))
        compare(SelectionFixtures.selectedTab, 2)
        compare(win.stack.depth, 3)
        compare(win.stack.currentItem, selection)
    }

    // --- the request ---

    function test_aTapRequestsAndPresentsTheGeneration() {
        const selection = openSelection()
        SelectionFixtures.sendGenerations(1)
        SelectionFixtures.sendAlbums([album("t1", "trained"), album("t2", "trained")])
        tryVerify(() => row(selection, 1) !== null)
        tap(row(selection, 1))
        tryVerify(() => cover(selection).isPresented && generationScreen(selection) !== null)
        compare(SelectionFixtures.requests, ["t2/t1"])
        compare(SelectionFixtures.events, ["generationRequest"])
        const screen = generationScreen(selection)
        compare(screen.generation.id, "g1")
        compare(screen.generation.status, "pending")
        compare(screen.generation.albumId, "t2")
        compare(screen.showCloseButton, true)
        compare(screen.generationRequested, false)
    }

    function test_tapsWhileRequestingAreIgnored() {
        const selection = openSelection()
        SelectionFixtures.sendGenerations(0)
        SelectionFixtures.holdRequests = true
        SelectionFixtures.sendAlbums([album("t1", "trained"), album("t2", "trained")])
        tapFirstAlbum(selection)
        tryVerify(() => findChild(selection, "requestIndicator").visible)
        verify(!row(selection, 0).enabled)
        mouseClick(row(selection, 0))
        mouseClick(row(selection, 1))
        wait(300) // the indicator fades in
        screenshot(selection, "album-selection-requesting")
        SelectionFixtures.holdRequests = false
        SelectionFixtures.releaseAll()
        tryVerify(() => cover(selection).isPresented)
        compare(SelectionFixtures.requests, ["t1/t1"])
        compare(SelectionFixtures.events, ["generationRequest"])
    }

    function test_closingTheGenerationLandsOnTheHomeListInOneStep() {
        const selection = openSelection()
        const win = windowOf(selection)
        SelectionFixtures.sendGenerations(0)
        SelectionFixtures.sendAlbums([album("t1", "trained")])
        tapFirstAlbum(selection)
        tryVerify(() => generationScreen(selection) !== null && generationScreen(selection).isOnScreen
                  && !cover(selection).navigation.busy)
        win.tops = []
        tap(findChild(generationScreen(selection), "closeButton"))
        tryVerify(() => win.stack.depth === 1 && !win.stack.busy)
        compare(win.tops, ["homeList"])
        verify(win.stack.currentItem.isOnScreen)
    }

    // The user went to another tab while the request ran: the generation opens over its own
    // screen when the user is back there, never over the other tab.
    function test_aGenerationThatReturnsOffScreenWaitsForTheScreen() {
        const selection = openSelection()
        const win = windowOf(selection)
        SelectionFixtures.sendGenerations(0)
        SelectionFixtures.holdRequests = true
        SelectionFixtures.sendAlbums([album("t1", "trained")])
        tapFirstAlbum(selection)
        tryVerify(() => findChild(selection, "requestIndicator").visible)
        win.stack.visible = false // another tab is shown
        tryVerify(() => !selection.isOnScreen)
        SelectionFixtures.holdRequests = false
        SelectionFixtures.releaseAll()
        tryVerify(() => selection.viewModel.hasGeneration)
        wait(50)
        verify(!cover(selection).isPresented)
        verify(!findChild(cover(selection), "coverPopup").visible)
        win.stack.visible = true
        tryVerify(() => cover(selection).isPresented && generationScreen(selection) !== null
                  && generationScreen(selection).isOnScreen)
        compare(generationScreen(selection).generation.id, "g1")
        compare(SelectionFixtures.requests, ["t1/t1"])
    }

    function test_overTheQuotaAlertsAndClosesBackToTheDetails() {
        const selection = openSelection()
        const win = windowOf(selection)
        SelectionFixtures.setWeeklyGenerationLimit(2)
        SelectionFixtures.sendGenerations(2)
        SelectionFixtures.sendAlbums([album("t1", "trained")])
        tapFirstAlbum(selection)
        waitForAlert(win, "Max weekly generations reached")
        compare(alertText(win, "alertMessage"), "Sorry, limit of generation reached this week (max: 2)")
        compare(alertText(win, "alertButton0"), "I understand")
        compare(SelectionFixtures.requests, [])
        compare(SelectionFixtures.events, ["generationLimit"])
        verify(!findChild(selection, "requestIndicator").visible)
        windowShot(selection, "album-selection-limit")
        answerAlert(win)
        tryVerify(() => win.stack.depth === 2 && win.stack.currentItem.objectName === "themeDetailView" && !win.stack.busy)
    }

    function test_theQuotaWaitsForTheGenerationsToLoad() {
        const selection = openSelection()
        SelectionFixtures.sendAlbums([album("t1", "trained")])
        tapFirstAlbum(selection)
        wait(100)
        verify(findChild(selection, "requestIndicator").visible)
        compare(SelectionFixtures.requests, [])
        SelectionFixtures.sendGenerations(0)
        tryVerify(() => cover(selection).isPresented)
        compare(SelectionFixtures.requests, ["t1/t1"])
        compare(SelectionFixtures.events, ["generationRequest"])
    }

    function test_noGenerationBackToChoosing_data() {
        return [
            { tag: "nothing came back", answer: "silent", alert: "Oops",
              message: "Sorry something went wrong, please try again or contact us" },
            { tag: "the server refused", answer: "refusal", alert: "Error", message: "" },
        ]
    }
    function test_noGenerationBackToChoosing(data) {
        const selection = openSelection()
        const win = windowOf(selection)
        SelectionFixtures.answer = data.answer
        SelectionFixtures.sendGenerations(0)
        SelectionFixtures.sendAlbums([album("t1", "trained")])
        tapFirstAlbum(selection)
        waitForAlert(win, data.alert)
        if (data.message !== "")
            compare(alertText(win, "alertMessage"), data.message)
        compare(SelectionFixtures.requests, ["t1/t1"])
        answerAlert(win)
        // One alert only, and the list takes taps again.
        wait(100)
        verify(!alertPopup(win).visible)
        verify(!cover(selection).isPresented)
        verify(!findChild(selection, "requestIndicator").visible)
        compare(win.stack.currentItem, selection)
        SelectionFixtures.answer = "generation"
        tap(row(selection, 0))
        tryVerify(() => cover(selection).isPresented)
    }

    function test_screenshotOfTheList() {
        const selection = openSelection()
        const albums = [album("t1", "trained"), album("t2", "trained"), album("t3", "trained")]
        albums.forEach((entry, i) => entry.imageUrls = [0, 1, 2].map((n) => Fixtures.writePhoto(
            Fixtures.filled(200, 200, Qt.hsla((i * 3 + n) / 9, 0.6, 0.55, 1)), entry.id + "-" + n + ".png").toString()))
        SelectionFixtures.sendAlbums(albums)
        tryVerify(() => row(selection, 2) !== null)
        screenshot(selection, "album-selection")
    }

    function test_albumNamesShownAsWritten_data() { return markupTexts }
    function test_albumNamesShownAsWritten(data) {
        const selection = openSelection()
        SelectionFixtures.sendAlbums([{ id: "t1", status: "trained", name: data.text }])
        tryVerify(() => row(selection, 0) !== null)
        verifyDrawnAsWritten(findChild(row(selection, 0), "nameLabel"), data.text)
    }

    // The empty panel's title shrinks to fit its line, down to 0.7 of its 21 points, and is cut
    // below that.
    function test_emptyTitleShrinksToSevenTenthsAtMost_data() {
        return [
            { tag: "room enough", width: 358, shrunk: false, cut: false },
            { tag: "a little short", width: 300, shrunk: true, cut: false },
            { tag: "far too narrow", width: 180, shrunk: true, cut: true }
        ]
    }
    function test_emptyTitleShrinksToSevenTenthsAtMost(data) {
        const selection = openSelection()
        SelectionFixtures.sendAlbums([])
        tryVerify(() => findChild(selection, "emptyState").visible)
        findChild(selection, "emptyPanel").width = data.width
        const title = findChild(selection, "emptyTitle")
        tryCompare(title, "width", data.width)
        compare(title.font.pixelSize, 21)
        const size = title.fontInfo.pixelSize
        verify(data.shrunk ? size < 21 && size >= 21 * 0.7 : size === 21, size)
        compare(title.truncated, data.cut)
        verify(title.contentWidth <= title.width, title.contentWidth)
    }
}
