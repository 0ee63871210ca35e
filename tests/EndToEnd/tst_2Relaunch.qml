pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Results
import Brivel.Testing
import Brivel.RoadTests
import Brivel.UI

/// The app started again over the data folder the road left: the same user with the album and
/// the generation, no onboarding, and one database listener per feed.
RoadTestCase {
    id: root
    name: "Relaunch"

    function test_aRelaunchKeepsEverythingWithOneListenerPerFeed() {
        compare(RoadFixtures.launchNumber, 2)
        const win = launch()
        const main = mainView(win)

        // The tab left open last time: History, with the generation and its image.
        tryVerify(() => main.historyScreen && main.historyScreen.visible && main.historyScreen.isOnScreen, 10000,
                  "History is selected")
        const history = main.historyScreen
        tryCompare(history.list, "count", 1, 20000)
        const card = firstChildNamed(history.list, "generationCard_")
        verify(card !== null, "the generation's card")
        verify(findChild(card, "themeName").text !== "")
        tryCompare(findChild(card, "thumbnail"), "status", RemoteImageView.Ready, 20000)
        shot(win, "relaunch-history")

        // The trained album.
        tap(findChild(main, "tabButton2"))
        tryVerify(() => main.albumsScreen && main.albumsScreen.visible && main.albumsScreen.isOnScreen, 10000)
        const albums = main.albumsScreen
        const albumList = findChild(albums, "albumList")
        tryCompare(albumList, "count", 1, 20000)
        const album = firstChildNamed(albumList, "albumCard_")
        verify(album !== null, "the album's card")
        compare(findChild(album, "nameLabel").text, "Biscuit")
        compare(findChild(album, "statusBadgeLabel").text, "Trained")
        shot(win, "relaunch-albums")

        // Home without onboarding: it was done on the first launch.
        tap(findChild(main, "tabButton0"))
        const home = main.homeScreen
        tryVerify(() => home.visible && home.isOnScreen, 10000)
        tryVerify(() => findChild(home, "themeList") && findChild(home, "themeList").count > 0, 20000)
        wait(500) // long enough for a cover to start presenting
        verify(!home.onboarding || !home.onboarding.isPresented, "no onboarding on a relaunch")
        compare(RoadFixtures.savedPhotos.length, 1)

        // Themes, collections, generations and albums: one listener each, also once settled.
        tryVerify(() => RoadFixtures.listenerCount === 4, 10000, "listeners: " + RoadFixtures.listenerCount)
        wait(500)
        compare(RoadFixtures.listenerCount, 4)
    }
}
