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
    name: "ThemeDetailView"

    Component {
        id: homeWindow
        AppWindow {
            id: win
            alerts: ErrorQueue
            colorScheme: Look.colorScheme
            property alias stack: stack
            NavigationStack {
                id: stack
                anchors.fill: parent
                rootComponent: Component {
                    AppScreen { objectName: "homeList"; title: "Home"; background: AppBackground {} }
                }
            }
        }
    }
    Component {
        id: detailPage
        ThemeDetailView {}
    }

    function init() {
        SelectionFixtures.reset()
    }

    function photo(name, hue) {
        return Fixtures.writePhoto(Fixtures.filled(240, 240, Qt.hsla(hue, 0.7, 0.5, 1)), name + ".png")
    }

    /// A window whose Home list pushes the details of `theme`, as a theme card does.
    function openDetails(theme, tabBar) {
        const win = createTemporaryObject(homeWindow, root)
        if (tabBar)
            win.safeArea.tabBar = tabBar
        tryVerify(() => win.stack.currentItem && win.stack.currentItem.objectName === "homeList")
        const details = win.stack.currentItem.push(detailPage, { theme: theme, dismissTheme: false, themeImages: [] })
        tryVerify(() => !win.stack.busy && details.isOnScreen)
        return details
    }
    function texts(urls) { return Array.from(urls).map((url) => url.toString()) }
    function shownExamples(details) { return texts(findChild(details, "examples").images) }

    function test_showsTheNameTheDescriptionAndEachExampleOnce() {
        const a = photo("a", 0.05), b = photo("b", 0.35), c = photo("c", 0.65)
        SelectionFixtures.setExamples("t1", [a, b, a, c, b])
        const details = openDetails(SelectionFixtures.theme("t1", "film Noir", "shadows and rain, in BLACK and white"))
        const grid = findChild(details, "examples")
        tryVerify(() => shownExamples(details).length === 3)
        compare(shownExamples(details), texts([a, b, c]))
        compare(SelectionFixtures.featuredCalls, 1)
        compare(grid.shareActivated, false)
        compare(grid.screen, details)
        compare(findChild(details, "inlineTitle").text, "film Noir")
        compare(findChild(details, "header").text, "Shadows and rain, in BLACK and white")
        screenshot(details, "theme-details")
    }

    function test_nameAndDescriptionShownAsWritten_data() { return markupTexts }
    function test_nameAndDescriptionShownAsWritten(data) {
        const details = openDetails(SelectionFixtures.theme("t1", data.text, data.text))
        verifyDrawnAsWritten(findChild(details, "inlineTitle"), data.text)
        verifyDrawnAsWritten(findChild(details, "header"), data.text)
    }

    function test_examplesKeptWhenComingBackFromTheSelection() {
        SelectionFixtures.setExamples("t1", [photo("a", 0.1)])
        const details = openDetails(SelectionFixtures.theme("t1", "Oil", "oil"))
        const win = details.Window.window
        tryVerify(() => shownExamples(details).length === 1)
        tap(findChild(details, "useThemeButton"))
        tryVerify(() => win.stack.currentItem.objectName === "selectPetView" && !win.stack.busy)
        compare(win.stack.currentItem.theme.id, "t1")
        tap(findChild(win.stack.currentItem, "backButton"))
        tryVerify(() => win.stack.currentItem === details && details.isOnScreen)
        compare(SelectionFixtures.featuredCalls, 1)
        compare(shownExamples(details).length, 1)
    }

    function test_withoutExamplesTheGridIsEmptyAndTheButtonWorks() {
        const details = openDetails(SelectionFixtures.theme("t1", "Oil", ""))
        const win = details.Window.window
        tryCompare(SelectionFixtures, "featuredCalls", 1)
        compare(findChild(details, "header").text, "")
        compare(shownExamples(details).length, 0)
        tap(findChild(details, "useThemeButton"))
        tryVerify(() => win.stack.currentItem.objectName === "selectPetView" && !win.stack.busy)
        tap(findChild(win.stack.currentItem, "backButton"))
        tryVerify(() => details.isOnScreen)
        // Nothing was shown, so the next appearance asks again.
        tryCompare(SelectionFixtures, "featuredCalls", 2)
    }

    function test_buttonStaysClearOfTheGridAndTheTabBar() {
        const urls = []
        for (let i = 0; i < 12; ++i)
            urls.push(photo("grid" + i, i / 12))
        SelectionFixtures.setExamples("t1", urls)
        const details = openDetails(SelectionFixtures.theme("t1", "Oil", "a long description ".repeat(8)), 83)
        const win = details.Window.window
        const button = findChild(details, "useThemeButton")
        const scroll = findChild(details, "detailScroll")
        tryVerify(() => shownExamples(details).length === 12)
        const buttonTop = button.mapToItem(null, 0, 0).y
        verify(buttonTop + button.height <= win.height - 83 - 40 + 0.5, "button above the tab bar")
        scroll.contentY = Math.max(0, scroll.contentHeight - scroll.height)
        const grid = findChild(details, "examples")
        verify(grid.mapToItem(null, 0, grid.height).y <= buttonTop, "grid ends above the button")
        screenshot(details, "theme-details-tab-bar")
    }

    function test_closesWhenTheSelectionReportsTheGenerationClosed() {
        const details = openDetails(SelectionFixtures.theme("t1", "Oil", "oil"))
        const win = details.Window.window
        details.dismissTheme = !details.dismissTheme
        tryVerify(() => win.stack.depth === 1 && win.stack.currentItem.objectName === "homeList")
    }
}
