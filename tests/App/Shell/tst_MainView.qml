pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Testing
import Brivel.ShellTests
import Brivel.App

ScreenTestCase {
    id: root
    name: "MainView"
    width: 390
    height: 844
    visible: true
    when: windowShown

    Component {
        id: mainView
        MainView {
            width: 390
            height: 844
            settings: ShellFixtures.app.standardSettings
        }
    }
    Component {
        id: model
        MainViewMV { settings: ShellFixtures.app.standardSettings }
    }

    function init() {
        ShellFixtures.setUserOnboarded(true)
        ShellFixtures.clearSelectedTab()
    }

    function button(view, tab) { return findChild(view, "tabButton" + tab) }

    Component {
        id: tapProbe
        MouseArea {
            property int taps: 0
            anchors.fill: parent
            onClicked: taps += 1
        }
    }

    // The bar floats over the tab's content: its buttons and its capsule keep their taps.
    function test_tapsOnTheBarDoNotReachTheContentUnderIt() {
        const view = createTemporaryObject(mainView, root)
        tryVerify(() => view.homeScreen !== null && view.homeScreen.visible)
        const probe = createTemporaryObject(tapProbe, view.homeScreen)
        waitForRendering(view)
        mouseClick(view, view.width / 2, 120)
        compare(probe.taps, 1, "the content above the bar takes taps")
        const bar = findChild(view, "tabBar")
        mouseClick(bar, 6, bar.height / 2) // the capsule beside the buttons
        compare(probe.taps, 1, "the capsule keeps its tap")
        tap(button(view, 0))
        compare(probe.taps, 1, "the button keeps its tap")
        tap(button(view, 1))
        compare(view.model.selectedTab, 1)
        compare(probe.taps, 1)
    }

    // The floating bar keeps to the screens' column: 20 points in from its edges, which on a
    // phone are the window's.
    function test_tabBarKeepsToTheScreensColumn_data() {
        return [
            { tag: "375 x 667", width: 375, height: 667, column: 375 },
            { tag: "390 x 844", width: 390, height: 844, column: 390 },
            { tag: "1280 x 1024", width: 1280, height: 1024, column: 560, shot: "main-view-wide" }
        ]
    }
    function test_tabBarKeepsToTheScreensColumn(data) {
        const view = createTemporaryObject(mainView, root, { width: data.width, height: data.height })
        tryVerify(() => view.homeScreen !== null && view.homeScreen.isOnScreen)
        const left = (data.width - data.column) / 2
        compare(view.homeScreen.contentItem.mapToItem(view, 0, 0).x, left)
        compare(view.homeScreen.contentItem.width, data.column)
        const bar = findChild(view, "tabBar")
        compare(bar.mapToItem(view, 0, 0).x, left + 20)
        compare(bar.width, data.column - 40)
        compare(bar.mapToItem(view, 0, bar.height).y, data.height - 12)
        for (let tab = 0; tab < 3; ++tab) {
            const centre = button(view, tab).mapToItem(view, button(view, tab).width / 2, 0).x
            fuzzyCompare(centre, left + 20 + (data.column - 40) * (2 * tab + 1) / 6, 0.5)
        }
        if (data.shot) {
            wait(100)
            screenshot(view, data.shot)
        }
    }

    function test_firstLaunchShowsHomeSelected() {
        const view = createTemporaryObject(mainView, root)
        compare(view.model.selectedTab, 0)
        verify(findChild(view, "homeStack").visible)
        verify(!findChild(view, "historyStack").visible)
        compare(button(view, 0).color, Qt.color("white"))
        compare(button(view, 1).color, Qt.color("transparent"))
        const albumsIcon = findChild(button(view, 2), "tabIcon")
        verify(String(albumsIcon.source).indexOf(Fixtures.flavour === "brivel" ? "petIcon" : "heroIcon") >= 0)
        wait(100)
        windowShot(view, "main-view")
    }

    // Only the selected tab's screen is made at start; another is made when it first shows, then
    // kept with its state.
    function test_tabsAreMadeWhenFirstShown() {
        const view = createTemporaryObject(mainView, root)
        tryVerify(() => view.homeScreen !== null && view.homeScreen.isOnScreen)
        compare(view.historyScreen, null)
        compare(view.albumsScreen, null)
        tap(button(view, 2))
        tryVerify(() => view.albumsScreen !== null && view.albumsScreen.isOnScreen)
        compare(view.albumsScreen.objectName, "albumsScreen")
        compare(view.historyScreen, null)
        const albums = view.albumsScreen
        const home = view.homeScreen
        tap(button(view, 0))
        tryVerify(() => home.isOnScreen)
        tap(button(view, 2))
        tryVerify(() => albums.isOnScreen)
        compare(view.albumsScreen, albums, "the same screen, not a new one")
        compare(view.homeScreen, home)
    }

    function test_tapOnAnotherTabClearsEveryFlagAndSelectsIt() {
        const vm = createTemporaryObject(model, root)
        vm.tappedHomeTwice = true
        vm.tappedAlbumsTwice = true
        vm.tap(1)
        compare(vm.selectedTab, 1)
        verify(!vm.tappedHomeTwice && !vm.tappedHistoryTwice && !vm.tappedAlbumsTwice)
        vm.tap(1)
        vm.tap(1)
        compare(vm.selectedTab, 1)
        verify(vm.tappedHistoryTwice)
        verify(!vm.tappedHomeTwice && !vm.tappedAlbumsTwice)
    }

    function test_reTapScrollsTheTabToItsTopAndHandsTheFlagBack() {
        ShellFixtures.setSelectedTab(2)
        const view = createTemporaryObject(mainView, root)
        const albums = view.albumsScreen
        tryVerify(() => albums.isOnScreen)
        waitForRendering(view)
        const scroll = albums.scrollView
        scroll.contentY = 1
        mouseClick(button(view, 2))
        compare(view.model.selectedTab, 2)
        verify(view.model.tappedAlbumsTwice)
        tryCompare(view.model, "tappedAlbumsTwice", false) // handed back by the screen
        tryCompare(scroll, "contentY", scroll.originY)
        // Switching tabs with the bar shows the other stack.
        mouseClick(button(view, 1))
        compare(view.model.selectedTab, 1)
        tryVerify(() => findChild(view, "historyStack").visible && !findChild(view, "albumsStack").visible)
    }

    function test_outsideWriteSwitchesTheTab() {
        const view = createTemporaryObject(mainView, root)
        view.model.tappedHomeTwice = true
        ShellFixtures.setSelectedTab(2)
        compare(view.model.selectedTab, 2)
        verify(findChild(view, "albumsStack").visible)
        compare(button(view, 2).color, Qt.color("white"))
        compare(button(view, 0).color, Qt.color("transparent"))
        verify(view.model.tappedHomeTwice) // flags untouched
    }

    function test_unknownSelectionHighlightsNothingUntilATap() {
        ShellFixtures.setSelectedTab(7)
        const view = createTemporaryObject(mainView, root)
        waitForRendering(view)
        for (let tab = 0; tab < 3; ++tab)
            verify(!button(view, tab).selected)
        verify(findChild(view, "homeStack").visible)
        mouseClick(button(view, 0))
        compare(view.model.selectedTab, 0)
        verify(button(view, 0).selected)
        verify(!view.model.tappedHomeTwice)
    }
}
