pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.App
import Brivel.Testing
import Brivel.RoadTests

/// A launch of the app's own window, and what the road's steps share.
ScreenTestCase {
    id: testCase

    Component {
        id: mainWindow
        Main { app: RoadFixtures.app }
    }

    /// The app's window, shown, with its main view and the selected tab's screen (the only one
    /// made at start) on screen.
    function launch() {
        const win = createTemporaryObject(mainWindow, testCase)
        verify(win, "the app's window")
        tryVerify(() => {
            const main = mainView(win)
            return win.visible && main !== null
                && [main.homeScreen, main.historyScreen, main.albumsScreen].some(screen => screen && screen.visible)
        }, 10000)
        return win
    }
    function mainView(win) { return findChild(win.contentItem, "mainView") }
    function coverScreen(cover) { return cover.navigation ? cover.navigation.currentItem : null }
    function settled(screen) { return screen !== null && screen.isOnScreen && !screen.navigation.busy }
    /// The window as "road-<step>-<flavour>.png".
    function shot(win, step) { windowShot(mainView(win), "road-" + step) }
    /// Waits until a banner that may cover the top of the screen has gone.
    function waitForBannerGone(center) {
        tryVerify(() => !center.bannerVisible, 20000, "the banner hides")
        wait(250) // its fade
    }
    /// The first child of `list`'s content whose object name starts with `prefix`; null if none.
    function firstChildNamed(list, prefix) {
        const children = list.contentItem.children
        let found = null
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            if (child.objectName.startsWith(prefix) && child.visible && (found === null || child.y < found.y))
                found = child
        }
        return found
    }
    function firstThemeCell(list) { return firstChildNamed(list, "themeCell_") }
}
