pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Core
import Brivel.Look
import Brivel.Results
import Brivel.Testing
import Brivel.HistoryTests
import Brivel.UI

ScreenTestCase {
    id: root
    name: "HistoryView"

    // The tab's stack in a window, with the re-tap flag held as the main view holds it.
    Component {
        id: tabWindow
        AppWindow {
            id: win
            colorScheme: Look.colorScheme
            property bool tappedTwice: false
            property int handBacks: 0
            property alias stack: stack
            property var history: null

            NavigationStack {
                id: stack
                anchors.fill: parent
                rootComponent: Component {
                    HistoryView {
                        Component.onCompleted: win.history = this
                        tappedTwice: win.tappedTwice
                        onTappedTwiceHandled: {
                            win.handBacks += 1
                            win.tappedTwice = false
                        }
                    }
                }
            }
        }
    }

    function init() {
        GenerationFixtures.reset()
    }

    function openTab() {
        const win = createTemporaryObject(tabWindow, root)
        tryVerify(() => win.history && win.history.isOnScreen)
        return win
    }
    function card(win, id) { return findChild(win.history.list, "generationCard_" + id) }
    function cardPart(win, id, name) { return findChild(card(win, id), name) }
    function shown(item) { return item !== null && item.visible }

    function test_absentListShowsOnlyTheTitle() {
        RecordingHub.setSignedIn(false)
        const win = openTab()
        wait(50)
        verify(!BrivelManager.userGenerationsLoaded)
        compare(findChild(win.history, "largeTitle").text, "Generations")
        verify(!shown(findChild(win.history, "emptyText")))
        verify(!win.history.list.visible)
    }

    function test_emptyListSaysSoInTheMiddle() {
        const win = openTab()
        tryVerify(() => BrivelManager.userGenerationsLoaded)
        const empty = findChild(win.history, "emptyText")
        tryVerify(() => shown(empty))
        compare(empty.text, "No generations yet !")
        const centre = empty.mapToItem(null, empty.width / 2, empty.height / 2)
        const screen = win.history.contentItem.mapToItem(null, win.history.contentItem.width / 2,
                                                         win.history.contentItem.height / 2)
        fuzzyCompare(centre.x, screen.x, 1)
        fuzzyCompare(centre.y, screen.y, 1)
        windowShot(win.history, "history-empty")
    }

    function test_cardStates() {
        const photo = Fixtures.writePhoto(Fixtures.filled(120, 120, "orange"), "thumb.png")
        const now = Date.now()
        GenerationFixtures.write({ id: "done", status: "success", themeName: "Golden hour", createdAt: new Date(now),
                            outputImageUrls: [photo] })
        GenerationFixtures.write({ id: "running", status: "pending", themeName: "Space cowboy", createdAt: new Date(now - 1000) })
        GenerationFixtures.write({ id: "broken", status: "failed", themeName: "Noir", createdAt: new Date(now - 2000) })
        GenerationFixtures.write({ id: "fresh", status: "new", themeName: "Watercolour", createdAt: new Date(now - 3000) })
        GenerationFixtures.write({ id: "bare", status: "success", themeName: "No outputs", createdAt: new Date(now - 4000) })
        const win = openTab()
        tryVerify(() => card(win, "bare") !== null)

        // Newest first, as the hub lists them.
        verify(card(win, "done").y < card(win, "running").y && card(win, "running").y < card(win, "broken").y)

        verify(shown(cardPart(win, "done", "thumbnail")))
        compare(cardPart(win, "done", "thumbnail").source, photo)
        tryCompare(cardPart(win, "done", "thumbnail"), "status", RemoteImageView.Ready)
        compare(cardPart(win, "done", "secondLine").text, GenerationText.abbreviatedDate(new Date(now)))
        compare(cardPart(win, "done", "secondLine").color, Look.textColor)

        verify(shown(cardPart(win, "running", "spinner")) && !shown(cardPart(win, "running", "thumbnail")))
        compare(cardPart(win, "running", "secondLine").text, "In progress")
        compare(cardPart(win, "running", "secondLine").color, Look.grayColor)

        verify(shown(cardPart(win, "broken", "failureMark")) && !shown(cardPart(win, "broken", "spinner")))
        compare(cardPart(win, "broken", "failureMark").radius, 0)
        compare(cardPart(win, "broken", "secondLine").text, "Failed")
        compare(cardPart(win, "broken", "secondLine").color, Look.failureColor)

        verify(shown(cardPart(win, "fresh", "spinner")))
        compare(cardPart(win, "fresh", "spinner").radius, 20)
        verify(!shown(cardPart(win, "fresh", "secondLine")))

        // A success without outputs shows the image view without an address.
        verify(shown(cardPart(win, "bare", "thumbnail")))
        compare(String(cardPart(win, "bare", "thumbnail").source), "")

        compare(cardPart(win, "broken", "themeName").text, "Noir")
        waitForRendering(win.history)
        windowShot(win.history, "history")
    }

    function test_aLongThemeNameShrinksBeforeItIsCut() {
        const name = "A theme whose name is much too long for two lines of this card at its full size"
        GenerationFixtures.write({ id: "long", status: "pending", themeName: name, createdAt: new Date() })
        GenerationFixtures.write({ id: "short", status: "pending", themeName: "Short", createdAt: new Date(Date.now() - 1000) })
        const win = openTab()
        tryVerify(() => card(win, "short") !== null)
        const longName = cardPart(win, "long", "themeName")
        verify(longName.fontInfo.pixelSize < 21 && longName.fontInfo.pixelSize >= 14, longName.fontInfo.pixelSize)
        verify(longName.lineCount <= 2)
        compare(cardPart(win, "short", "themeName").fontInfo.pixelSize, 21)
        screenshot(card(win, "long"), "history-long-name")
    }

    function test_themeNameShownAsWritten_data() { return markupTexts }
    function test_themeNameShownAsWritten(data) {
        // An id of its own: the feed may still hold the previous row's record.
        const id = data.tag.replace(/ /g, "-")
        GenerationFixtures.write({ id: id, status: "pending", themeName: data.text, createdAt: new Date() })
        const win = openTab()
        tryVerify(() => card(win, id) !== null)
        verifyDrawnAsWritten(cardPart(win, id, "themeName"), data.text)
    }

    function test_aCardFollowsItsGenerationsChanges() {
        const photo = Fixtures.writePhoto(Fixtures.filled(80, 80, "teal"), "late.png")
        const created = new Date(2024, 2, 3, 12)
        GenerationFixtures.write({ id: "live", status: "pending", themeName: "Live", createdAt: created })
        const win = openTab()
        tryVerify(() => card(win, "live") !== null)
        verify(shown(cardPart(win, "live", "spinner")))
        GenerationFixtures.write({ id: "live", status: "success", themeName: "Live", createdAt: created, outputImageUrls: [photo] })
        tryVerify(() => shown(cardPart(win, "live", "thumbnail")))
        verify(!shown(cardPart(win, "live", "spinner")))
        compare(cardPart(win, "live", "thumbnail").source, photo)
        compare(cardPart(win, "live", "secondLine").text, GenerationText.abbreviatedDate(created))
    }

    function test_aCardPushesItsGenerationScreenWithABackButton() {
        GenerationFixtures.write({ id: "g3", status: "failed", themeName: "Noir", createdAt: new Date() })
        const win = openTab()
        tryVerify(() => card(win, "g3") !== null)
        tap(card(win, "g3"))
        tryVerify(() => win.stack.depth === 2 && !win.stack.busy && win.stack.currentItem.isOnScreen)
        const screen = win.stack.currentItem
        verify(!screen.showCloseButton)
        verify(!screen.generationRequested)
        compare(findChild(screen, "themeName").text, "Noir")
        compare(findChild(screen, "statusBadgeLabel").text, "Failed")
        verify(findChild(screen, "backButton") !== null && findChild(screen, "closeButton") === null)
        verify(!win.history.isOnScreen)
        tap(findChild(screen, "backButton"))
        tryVerify(() => win.stack.depth === 1 && win.history.isOnScreen)
    }

    function test_reTapScrollsToTheTopOnlyWhileTheListIsOnDisplay() {
        const photo = Fixtures.writePhoto(Fixtures.filled(60, 60, "plum"), "many.png")
        GenerationFixtures.writeMany(30, photo)
        const win = openTab()
        tryCompare(win.history.list, "count", 30)
        const list = win.history.list
        const top = list.originY - list.topMargin
        list.contentY = top + 1500
        win.tappedTwice = true
        tryCompare(win, "handBacks", 1)
        verify(!win.tappedTwice)
        tryCompare(list, "contentY", top)

        // With a generation screen over the list the flag is handed back without a scroll.
        list.contentY = top + 800
        tap(card(win, win.history.viewModel.generations.idAt(list.indexAt(list.width / 2, list.contentY + 100))))
        tryVerify(() => win.stack.depth === 2 && !win.stack.busy && !win.history.isOnScreen)
        win.tappedTwice = true
        tryCompare(win, "handBacks", 2)
        wait(400)
        compare(list.contentY, top + 800)
    }

    function test_reTapWithoutCardsHandsTheFlagBack() {
        const win = openTab()
        tryVerify(() => BrivelManager.userGenerationsLoaded)
        win.tappedTwice = true
        tryCompare(win, "handBacks", 1)
        verify(!win.tappedTwice)
    }
}
