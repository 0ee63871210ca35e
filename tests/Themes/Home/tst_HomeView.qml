pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Testing
import Brivel.HomeTests
import Brivel.Look
import Brivel.Themes
import Brivel.UI
import Brivel.Core

ScreenTestCase {
    id: root
    name: "HomeView"
    width: 390
    height: 844
    visible: true

    Component {
        id: stackComponent
        NavigationStack {
            width: 390
            height: 844
            rootComponent: Component {
                HomeView {
                    onTappedTwiceHandled: tappedTwice = false
                }
            }
        }
    }

    Component {
        id: homeWindow
        AppWindow {
            property alias stack: stack
            colorScheme: Look.colorScheme
            color: Look.backgroundTop
            NavigationStack {
                id: stack
                anchors.fill: parent
                rootComponent: Component { HomeView {} }
            }
        }
    }

    property var images: []

    function initTestCase() {
        const pictures = [Fixtures.bands(600, 400, true), Fixtures.quadrants(500), Fixtures.bands(400, 600, false)]
        images = pictures.map((picture, i) => Fixtures.writePhoto(picture, "sample" + i + ".png"))
    }

    function init() {
        HomeFixtures.reset()
        tryVerify(() => HomeFixtures.settled)
        clearAlerts()
    }

    function addFeatured(count, prefix) {
        for (let i = 0; i < count; ++i)
            HomeFixtures.addTheme({ id: (prefix || "f") + i, name: "portrait " + i, description: "golden hour",
                                    collection: "c-featured", featured: true, images: [images[i % images.length]] })
    }

    /// The Home screen in its stack, on screen.
    function makeHome() {
        const stack = createTemporaryObject(stackComponent, root)
        const home = stack.currentItem
        tryVerify(() => home.isOnScreen)
        return home
    }

    function chips(home) {
        const bar = home.filterBar
        const result = []
        for (let i = 0; i < bar.count; ++i)
            result.push(bar.itemAtIndex(i))
        return result
    }
    function chip(home, id) { return findChild(home.filterBar, "filterChip_" + id) }
    /// Waits for `count` chips, their arrival transitions done: every chip in its place in the row.
    function waitForChips(home, count) {
        tryCompare(home.filterBar, "count", count)
        tryVerify(() => {
            let x = 0
            for (const c of chips(home)) {
                if (!c || c.y !== 0 || Math.abs(c.x - x) > 0.5)
                    return false
                x += c.width + 12
            }
            return true
        }, 5000, "the chips in their places")
    }
    /// Waits until the onboarding cover has closed and slid away.
    function waitForOnboardingClosed(home) {
        tryVerify(() => !home.onboarding.isPresented && home.isOnScreen)
        tryVerify(() => !findChild(home.onboarding, "coverPopup").visible)
    }
    /// The window's alert host, where the menu dialog is shown.
    function menuHost(home) { return home.Presentation.context.alertHost }
    function menuPart(home, name) { return findChild(findChild(menuHost(home), "alertPopup").contentItem, name) }
    function openMenu(home) {
        tap(findChild(home, "menuButton"))
        tryVerify(() => menuHost(home) && findChild(menuHost(home), "alertPopup").opened
                  && menuHost(home).shown.title === "Menu")
    }
    function chooseMenuEntry(home, index) {
        tap(menuPart(home, "actionSheetButton" + index))
        tryVerify(() => !home.isMenuPresented && !findChild(menuHost(home), "alertPopup").visible)
    }
    /// The card in the middle of the list's viewport.
    function visibleCell(home) {
        const list = home.themeList
        return list.itemAt(list.width / 2, list.contentY + list.height / 2)
    }
    function cell(home, id) { return findChild(home.themeList, "themeCell_" + id) }
    function waitingShown(home) { return findChild(home, "waitingText").visible && !home.themeList.visible }
    function settle(home) { tryVerify(() => !home.themeList.moving && !home.themeList.flicking); wait(450) }

    function test_firstAppearanceWaitsThenShowsTheFeaturedThemes() {
        const home = makeHome()
        compare(findChild(home, "largeTitle").text, "Choose your theme")
        compare(findChild(home, "homeTitle").text, Fixtures.flavour === "brivel" ? "Brivel" : "Quovix")
        waitForChips(home, 1)
        compare(chips(home).map(c => c.text), ["Featured"])
        const featured = chip(home, "featured")
        verify(featured.selected)
        compare(findChild(featured, "chipBackground").color, Qt.color("white"))
        compare(findChild(featured, "chipText").color, Look.accentColor)
        tryVerify(() => waitingShown(home))
        compare(findChild(home, "waitingText").text, "Please wait just a little longer while we retrieve our themes")
        wait(100)
        windowShot(home, "home-waiting")

        HomeFixtures.addCollection({ id: "c1", name: "fantasy", order: 1 })
        HomeFixtures.addCollection({ id: "c2", name: "old masters", order: 2 })
        addFeatured(4)
        waitForChips(home, 3)
        tryVerify(() => home.themeList.visible && home.themeList.count === 4)
        verify(!findChild(home, "waitingText").visible)
        wait(400)
        windowShot(home, "home-themes")
    }

    // A window wider than a phone keeps a phone's column of cards in its middle, and a card its
    // picture's aspect: the whole picture a phone shows, not a band through its middle.
    function test_cardsKeepAPhonesShapeOnAnyWindow_data() {
        return [
            { tag: "375 x 667", width: 375, height: 667, card: 335, image: 242 },
            { tag: "390 x 844", width: 390, height: 844, card: 350, image: 242 },
            { tag: "430 x 932", width: 430, height: 932, card: 390, image: 242 },
            { tag: "1280 x 1024", width: 1280, height: 1024, card: 520, image: Math.round(520 * 242 / 390), shot: "home-themes-wide" }
        ]
    }
    function test_cardsKeepAPhonesShapeOnAnyWindow(data) {
        HomeFixtures.addCollection({ id: "c1", name: "fantasy", order: 1 })
        HomeFixtures.addCollection({ id: "c2", name: "old masters", order: 2 })
        addFeatured(3)
        const win = createTemporaryObject(homeWindow, root, { width: data.width, height: data.height })
        const home = win.stack.currentItem
        tryVerify(() => home.isOnScreen && home.themeList.count === 3)
        waitForChips(home, 3)
        const card = findChild(cell(home, "f0"), "themeCard")
        compare(card.width, data.card)
        compare(card.mapToItem(null, 0, 0).x, (data.width - data.card) / 2)
        fuzzyCompare(findChild(card, "themeRow").y, data.image, 0.01)
        compare(findChild(card, "themeRow").height, 72)
        compare(chip(home, "featured").mapToItem(null, 0, 0).x, (data.width - Math.min(data.width, 560)) / 2 + 16)
        if (data.shot) {
            tryCompare(findChild(card, "themeImage"), "status", RemoteImageView.Ready)
            wait(400)
            windowShot(home, data.shot)
        }
    }

    // On a desktop window a wheel step beside the column scrolls the cards as one over them does.
    function test_wheelBesideTheColumnScrollsTheList_data() {
        return [ { tag: "left margin", x: 100 }, { tag: "right margin", x: 1180 } ]
    }
    function test_wheelBesideTheColumnScrollsTheList(data) {
        addFeatured(8)
        const win = createTemporaryObject(homeWindow, root, { width: 1280, height: 1000 })
        const home = win.stack.currentItem
        const list = home.themeList
        tryVerify(() => home.isOnScreen && list.count === 8 && list.width === 560)
        const top = list.contentY
        mouseWheel(win.contentItem, data.x, 600, 0, -120)
        tryVerify(() => list.contentY > top + 20, 5000, "the list scrolls down")
        tryVerify(() => !list.moving)
        const down = list.contentY
        mouseWheel(win.contentItem, data.x, 600, 0, 120)
        tryVerify(() => list.contentY < down, 5000, "and back up")
    }

    // A vertical wheel moves the bar of chips sideways while it overflows; a sideways step too.
    function test_wheelMovesTheOverflowingChipBar() {
        for (let i = 1; i <= 8; ++i)
            HomeFixtures.addCollection({ id: "c" + i, name: "collection " + i, order: i })
        const home = makeHome()
        waitForChips(home, 9)
        const bar = home.filterBar
        verify(bar.contentWidth > bar.width)
        const start = bar.contentX
        mouseWheel(bar, bar.width / 2, bar.height / 2, 0, -120)
        tryVerify(() => bar.contentX > start + 20, 5000, "wheel down moves towards the last chip")
        tryVerify(() => !bar.moving)
        const moved = bar.contentX
        mouseWheel(bar, bar.width / 2, bar.height / 2, 0, 120)
        tryVerify(() => bar.contentX < moved, 5000, "wheel up moves back")
        tryVerify(() => !bar.moving)
        const back = bar.contentX
        mouseWheel(bar, bar.width / 2, bar.height / 2, -120, 0)
        tryVerify(() => bar.contentX > back, 5000, "a sideways step still moves it")
        tryVerify(() => !bar.moving)
        // The list below stays where it is.
        compare(home.themeList.contentY, home.themeList.originY - home.themeList.topMargin)
    }

    function test_chipsFollowTheCollectionsInOrder() {
        HomeFixtures.addCollection({ id: "c2", name: "PETS and friends", order: 2 })
        HomeFixtures.addCollection({ id: "c1", name: "summer vibes", order: 1 })
        HomeFixtures.addCollection({ id: "c0", name: "hidden", order: 0, disabled: true })
        HomeFixtures.addCollection({ id: "c3", name: "SUMMER VIBES", order: 3 })
        const home = makeHome()
        waitForChips(home, 4)
        compare(chips(home).map(c => c.text), ["Featured", "Summer Vibes", "Pets And Friends", "Summer Vibes"])
        verify(chip(home, "c0") === null)
        const other = findChild(chip(home, "c1"), "chipBackground")
        compare(other.color, Qt.rgba(1, 1, 1, 0.1))
        compare(findChild(chip(home, "c1"), "chipText").color, Qt.color("white"))
        // A live change of the feed rebuilds the bar; the selection stays with a collection that left.
        tap(chip(home, "c2"))
        HomeFixtures.removeCollection("c2")
        waitForChips(home, 3)
        compare(home.viewModel.selectedFilterId, "c2")
        verify(!chips(home).some(c => c.selected))
    }

    function test_collectionNamesShownAsWritten_data() {
        // Capitalised word by word, the tags and entities kept as characters.
        return [
            { tag: "tags and an entity", text: markupTexts[0].text, shown: "<b>noir</b> &amp; <i>rain</i>" },
            { tag: "an image and a link", text: markupTexts[1].text,
              shown: "<img Src=\"file:///tmp/noir.png\" Width=\"300\" Height=\"300\"> <a Href=\"https://example.com\">rain</a>" }
        ]
    }
    function test_collectionNamesShownAsWritten(data) {
        HomeFixtures.addCollection({ id: "m", name: data.text, order: 1 })
        const home = makeHome()
        waitForChips(home, 2)
        verifyDrawnAsWritten(findChild(chip(home, "m"), "chipText"), data.shown)
    }

    function test_collectionChipShowsItsThemesAndTheLatestLoadWins() {
        HomeFixtures.addCollection({ id: "a", name: "alpha", order: 1 })
        HomeFixtures.addCollection({ id: "b", name: "beta", order: 2 })
        HomeFixtures.addTheme({ id: "a1", collection: "a", description: "from alpha" })
        HomeFixtures.addTheme({ id: "b1", collection: "b", description: "from beta" })
        HomeFixtures.addTheme({ id: "b2", collection: "b", description: "from beta" })
        addFeatured(2)
        const home = makeHome()
        waitForChips(home, 3)
        tryCompare(home.themeList, "count", 2)
        HomeFixtures.holdReads = true

        // Nothing loaded yet: the chip is selected at once, the waiting text shows meanwhile.
        tap(chip(home, "a"))
        verify(chip(home, "a").selected && !chip(home, "featured").selected)
        tryVerify(() => waitingShown(home))
        tap(chip(home, "b"))
        verify(chip(home, "b").selected)
        HomeFixtures.releaseRead("b")
        tryCompare(home.themeList, "count", 2)
        tryVerify(() => cell(home, "b1") !== null && cell(home, "b2") !== null)
        // A's load answering last changes nothing.
        const identity = home.viewModel.listIdentity
        HomeFixtures.releaseRead("a")
        wait(300)
        compare(home.themeList.count, 2)
        verify(cell(home, "b1") !== null && cell(home, "a1") === null)
        compare(home.viewModel.listIdentity, identity)

        // Back to Featured: its cards at once, no load.
        tap(chip(home, "featured"))
        compare(home.themeList.count, 2)
        tryVerify(() => cell(home, "f0") !== null && cell(home, "b1") === null)
    }

    function test_failedLoadKeepsTheWaitingTextAndShowsTheError() {
        HomeFixtures.addCollection({ id: "a", name: "alpha", order: 1 })
        const home = makeHome()
        waitForChips(home, 2)
        HomeFixtures.failNextRead()
        tap(chip(home, "a"))
        tryVerify(() => ErrorQueue.hasCurrent && ErrorQueue.current.title === "Error")
        compare(ErrorQueue.current.message, "The read was refused.")
        verify(waitingShown(home))
        ErrorQueue.answer(ErrorQueue.current.id, 0)
    }

    function test_liveFeaturedUpdateKeepsTheScrollPosition() {
        addFeatured(8)
        HomeFixtures.addCollection({ id: "a", name: "alpha", order: 1 })
        const home = makeHome()
        const list = home.themeList
        tryCompare(list, "count", 8)
        waitForRendering(list)
        list.contentY = 900
        const identity = home.viewModel.listIdentity
        // Every update comes in a new order: cards move from above the viewport to below it and
        // back, which left the list's top drifting until it jumped there.
        for (let i = 0; i < 20; ++i) {
            addFeatured(1, "g" + i + "_")
            tryCompare(list, "count", 9 + i)
            list.forceLayout()
            compare(list.contentY - list.originY, 900, "scrolled as far after update " + i)
        }
        wait(400)
        compare(list.contentY - list.originY, 900)
        compare(home.viewModel.listIdentity, identity)

        // A collection's load finishing after Featured was chosen again never moves the list.
        HomeFixtures.holdReads = true
        waitForChips(home, 2)
        tap(chip(home, "a"))
        tap(chip(home, "featured"))
        settle(home)
        // Each tap renews the list and scrolls it up: the first card at the top.
        compare(list.itemAtIndex(0).y - list.contentY, list.topMargin)
        list.contentY = 700
        HomeFixtures.releaseRead("a")
        tryVerify(() => BrivelManager.filteredThemesLoaded)
        wait(450)
        compare(list.contentY, 700)
        compare(list.count, 28)
    }

    function test_reTapScrollsToTheTopAndAlwaysHandsTheFlagBack() {
        const home = makeHome()
        // While the waiting text shows: nothing to scroll, the flag is still handed back.
        tryVerify(() => waitingShown(home))
        home.tappedTwice = true
        tryCompare(home, "tappedTwice", false)

        addFeatured(8)
        const list = home.themeList
        tryCompare(list, "count", 8)
        waitForRendering(list)
        list.contentY = 800
        home.tappedTwice = true
        tryCompare(home, "tappedTwice", false)
        tryCompare(list, "contentY", list.originY - list.topMargin)

        // Not displayed (details pushed over it): no scroll, flag handed back.
        list.contentY = 600
        tap(visibleCell(home))
        tryVerify(() => !home.isOnScreen)
        home.tappedTwice = true
        tryCompare(home, "tappedTwice", false)
        wait(400)
        compare(list.contentY, 600)
    }

    function test_theListGetsItsScrollBarOnceMade() {
        addFeatured(3)
        const home = makeHome()
        tryVerify(() => findChild(home.themeList, "themeListScrollBar") !== null)
        const bar = findChild(home.themeList, "themeListScrollBar")
        compare(bar.parent, home.themeList)
        compare(bar.orientation, Qt.Vertical)
        compare(bar.x + bar.width, home.themeList.width)
        compare(bar.height, home.themeList.height)
    }

    function test_cardPushesItsThemeAndBackRunsTheAppearanceAgain() {
        addFeatured(3)
        const home = makeHome()
        tryCompare(home.themeList, "count", 3)
        const stack = home.navigation
        const first = home.themeList.itemAtIndex(0)
        tap(first)
        tryCompare(stack, "depth", 2)
        const details = stack.currentItem
        compare(details.theme.id, first.themeId)
        compare(details.theme.name, "portrait " + first.themeId.slice(1))
        compare(details.dismissTheme, false)
        compare(details.themeImages.length, 0)
        // Settings cleared meanwhile: coming back shows onboarding again.
        HomeFixtures.setUserOnboarded(false)
        tryVerify(() => details.isOnScreen)
        details.dismiss()
        tryCompare(stack, "depth", 1)
        tryVerify(() => home.onboarding && home.onboarding.showing)
    }

    function test_onboardingUntilOnboardedAndFromTheMenu() {
        HomeFixtures.setUserOnboarded(false)
        const home = makeHome()
        tryVerify(() => home.onboarding && home.onboarding.showing)
        const screen = home.onboarding.navigation.currentItem
        tryVerify(() => screen.isOnScreen)
        tryVerify(() => BrivelManager.userDefaultsService.isUserOnboarded)
        mouseClick(findChild(screen, "continueButton"))
        waitForOnboardingClosed(home)
        verify(!home.viewModel.onboardingPresented)
        // "See Onboarding" opens it again; after it closes, the next appearance leaves it closed.
        openMenu(home)
        chooseMenuEntry(home, 1)
        tryVerify(() => home.onboarding && home.onboarding.showing)
        const again = home.onboarding.navigation.currentItem
        tryVerify(() => again.isOnScreen)
        mouseClick(findChild(again, "continueButton"))
        waitForOnboardingClosed(home)
        wait(400)
        verify(!home.onboarding.isPresented)
        compare(HomeFixtures.events.indexOf("menu") >= 0, true)
    }

    function menuTexts(home) {
        const texts = []
        for (let i = 0; menuPart(home, "actionSheetButton" + i); ++i)
            texts.push(menuPart(home, "actionSheetButton" + i).text)
        return texts
    }

    function test_menuListsItsActions() {
        const home = makeHome()
        openMenu(home)
        compare(HomeFixtures.events, ["menu"])
        compare(menuTexts(home), ["\u2B50\uFE0F Rate the app", "See Onboarding", "Privacy Policy", "Terms of use", "Contact us"])
        // The confirmation dialog "Menu": its title hidden, no cancel button of its own.
        compare(menuHost(home).shown.style, "confirmationDialog")
        verify(!menuPart(home, "actionSheetTitle").visible)
        compare(menuPart(home, "actionSheetCancel"), null)
        const last = menuPart(home, "actionSheetButton4")
        verify(last.mapToItem(null, 0, last.height).y <= home.Window.height - 8)
        windowShot(home, "home-menu")
        // Closed without a choice by a tap outside: "menu" was logged all the same, and again on
        // the next tap.
        mouseClick(home, 20, 300)
        tryVerify(() => !home.isMenuPresented && !findChild(menuHost(home), "alertPopup").visible)
        HomeFixtures.setAlreadyAskedToRate(true)
        openMenu(home)
        compare(HomeFixtures.events, ["menu", "menu"])
        compare(menuTexts(home), ["See Onboarding", "Privacy Policy", "Terms of use", "Contact us"])
        mouseClick(home, 20, 300)
        tryVerify(() => !home.isMenuPresented && !findChild(menuHost(home), "alertPopup").visible)
        compare(HomeFixtures.openedUrls, [])
    }

    function test_menuAction_data() {
        return [
            { tag: "rate", text: "\u2B50\uFE0F Rate the app", events: ["menu", "rateUs"], opened: "https://" },
            { tag: "privacy", text: "Privacy Policy", events: ["menu"], opened: "https://" },
            { tag: "terms", text: "Terms of use", events: ["menu"], opened: "https://" },
            { tag: "contact", text: "Contact us", events: ["menu", "contactUs"], opened: "mailto:" }
        ]
    }
    function test_menuAction(data) {
        const home = makeHome()
        openMenu(home)
        const index = menuTexts(home).indexOf(data.text)
        verify(index >= 0, data.text)
        chooseMenuEntry(home, index)
        compare(HomeFixtures.events, data.events)
        tryCompare(HomeFixtures.openedUrls, "length", 1)
        verify(HomeFixtures.openedUrls[0].startsWith(data.opened), HomeFixtures.openedUrls[0])
        if (data.tag === "rate")
            verify(HomeFixtures.openedUrls[0].endsWith("?action=write-review"), HomeFixtures.openedUrls[0])
        if (data.tag === "privacy" || data.tag === "terms")
            verify(HomeFixtures.openedUrls[0].endsWith("/" + data.tag), HomeFixtures.openedUrls[0])
    }

    function test_contactUsWithoutAUserNamesNone() {
        HomeFixtures.setSignedIn(false)
        const home = makeHome()
        openMenu(home)
        chooseMenuEntry(home, menuTexts(home).length - 1)
        tryCompare(HomeFixtures.openedUrls, "length", 1)
        // Qt 6.4's qmllint types a string list's item as a primitive value without string methods.
        verify(HomeFixtures.openedUrls[0].endsWith("%20%7C%20-"), HomeFixtures.openedUrls[0]) // qmllint disable type
    }
}
