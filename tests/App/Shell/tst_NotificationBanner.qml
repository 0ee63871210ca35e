pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Testing
import Brivel.ShellTests
import Brivel.UI
import Brivel.Look

ScreenTestCase {
    id: root
    name: "NotificationBanner"
    width: 390
    height: 844
    visible: true

    Component {
        id: bannerComponent
        NotificationBanner {
            center: ShellFixtures.app.notificationCenter
            appName: "App"
            duration: 400
        }
    }

    // A window showing a cover whose screen has a button at each end of its bar, and the banner
    // as the app's window lays it over everything.
    Component {
        id: coverWindow
        AppWindow {
            id: win
            property alias cover: cover
            property alias banner: appBanner
            readonly property var screen: cover.navigation ? cover.navigation.currentItem : null
            colorScheme: Look.colorScheme
            color: Look.backgroundTop

            NavigationStack {
                anchors.fill: parent
                rootComponent: Component { AppScreen { title: "History" } }
            }
            FullScreenCover {
                id: cover
                content: Component {
                    AppScreen {
                        id: coverScreen
                        title: "Noir"
                        titleDisplayMode: AppScreen.Inline
                        background: Rectangle { color: Look.backgroundTop }
                        leading: BarButton { objectName: "cancelButton"; text: "Cancel"; onClicked: coverScreen.dismiss() }
                        trailing: BarButton { objectName: "closeButton"; text: "\u2715"; onClicked: coverScreen.dismiss() }
                    }
                }
            }
            NotificationBanner {
                id: appBanner
                center: ShellFixtures.app.notificationCenter
                appName: "App"
                // Shown until the test is done with it, however slow the machine.
                duration: 600000
                textColor: Look.textColor
                fillColor: Look.bannerFillColor
                titleFont: Look.type.bannerTitle
                bodyFont: Look.type.caption
            }
        }
    }

    function init() { ShellFixtures.clearSelectedTab() }

    // The bar's buttons stay reachable while a banner shows: a press on them closes the cover and
    // opens nothing; the banner itself still opens its notification.
    function test_barButtonsUnderTheBannerStayReachable_data() {
        return [
            { tag: "close at the trailing end, 390 x 844", button: "closeButton", width: 390, height: 844, safeTop: 0 },
            { tag: "cancel at the leading end, notched phone", button: "cancelButton", width: 390, height: 844, safeTop: 47 },
            { tag: "close at the trailing end, 1280 x 1024", button: "closeButton", width: 1280, height: 1024, safeTop: 0 }
        ]
    }
    function test_barButtonsUnderTheBannerStayReachable(data) {
        const win = createTemporaryObject(coverWindow, root,
                                          { width: data.width, height: data.height, safeAreaTop: data.safeTop })
        win.cover.isPresented = true
        tryVerify(() => findChild(win.cover, "coverPopup").opened && win.screen !== null)
        ShellFixtures.deliverInFront("Your images are ready", "Tap to see them", "GENERATION_SUCCESS")
        const popup = findChild(win.banner, "notificationBanner")
        tryVerify(() => popup.opened)
        windowShot(win.screen, "notificationBanner-" + data.width + "x" + data.height + "-top" + data.safeTop)

        tap(findChild(win.screen, data.button))
        compare(win.cover.isPresented, false)
        verify(ShellFixtures.app.notificationCenter.bannerVisible, "the press did not reach the banner")
        wait(50)
        compare(ShellFixtures.selectedTab, 0)

        tap(findChild(win.banner, "bannerTapArea"))
        tryVerify(() => ShellFixtures.selectedTab === 1)
        tryVerify(() => !popup.visible)
    }

    function test_swipeUpDismissesWithoutOpening() {
        const banner = createTemporaryObject(bannerComponent, root, { duration: 600000 })
        ShellFixtures.deliverInFront("Your images are ready", "", "GENERATION_SUCCESS")
        const popup = findChild(banner, "notificationBanner")
        tryVerify(() => popup.opened)
        const area = findChild(banner, "bannerTapArea")
        mouseDrag(area, area.width / 2, area.height / 2, 0, -60)
        tryVerify(() => !popup.visible)
        wait(50)
        compare(ShellFixtures.selectedTab, 0)
    }

    function test_pushInFrontShowsABannerWhoseTapSelectsItsTab() {
        const banner = createTemporaryObject(bannerComponent, root)
        ShellFixtures.deliverInFront("Your images are ready", "Tap to see them", "GENERATION_SUCCESS")
        const popup = findChild(banner, "notificationBanner")
        tryVerify(() => popup.visible)
        compare(findChild(banner, "bannerTitle").text, "Your images are ready")
        compare(findChild(banner, "bannerBody").text, "Tap to see them")
        compare(ShellFixtures.selectedTab, 0)
        mouseClick(findChild(banner, "bannerTapArea"))
        tryVerify(() => ShellFixtures.selectedTab === 1)
    }

    // A push text can carry a record's name; the banner draws it as written.
    function test_pushTextsShownAsWritten_data() { return markupTexts }
    function test_pushTextsShownAsWritten(data) {
        // Shown until the test is done with it, however slow the machine.
        const banner = createTemporaryObject(bannerComponent, root, { duration: 600000 })
        ShellFixtures.deliverInFront(data.text, data.text, "GENERATION_SUCCESS")
        tryVerify(() => findChild(banner, "notificationBanner").visible)
        verifyDrawnAsWritten(findChild(banner, "bannerTitle"), data.text)
        verifyDrawnAsWritten(findChild(banner, "bannerBody"), data.text)
        banner.center.dismissBanner()
        tryVerify(() => !findChild(banner, "notificationBanner").visible)
    }

    function test_bannerHidesByItselfAndAnUnknownCategoryKeepsTheTab() {
        const banner = createTemporaryObject(bannerComponent, root)
        ShellFixtures.deliverInFront("Hello", "", "SOMETHING_ELSE")
        const popup = findChild(banner, "notificationBanner")
        tryVerify(() => popup.visible)
        tryVerify(() => !ShellFixtures.app.notificationCenter.bannerVisible, 2000)
        ShellFixtures.deliverInFront("Again", "", "SOMETHING_ELSE")
        tryVerify(() => popup.visible)
        mouseClick(findChild(banner, "bannerTapArea"))
        tryVerify(() => !ShellFixtures.app.notificationCenter.bannerVisible)
        wait(50)
        compare(ShellFixtures.selectedTab, 0)
    }
}
