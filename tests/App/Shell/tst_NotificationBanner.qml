import QtQuick
import QtTest
import Brivel.Testing
import Brivel.ShellTests
import Brivel.UI

ScreenTestCase {
    id: root
    name: "NotificationBanner"
    width: 390
    height: 844
    visible: true

    Component {
        id: bannerComponent
        NotificationBanner {
            center: RunningApp.notificationCenter
            appName: "App"
            duration: 400
        }
    }

    function init() { ShellFixtures.clearSelectedTab() }

    function test_pushInFrontShowsABannerWhoseTapSelectsItsTab() {
        const banner = createTemporaryObject(bannerComponent, root)
        ShellFixtures.deliverInFront("Your images are ready", "Tap to see them", "GENERATION_SUCCESS")
        const popup = findChild(banner, "notificationBanner")
        tryVerify(() => popup.visible)
        compare(findChild(banner, "bannerTitle").text, "Your images are ready")
        compare(findChild(banner, "bannerBody").text, "Tap to see them")
        compare(ShellFixtures.selectedTab(), 0)
        mouseClick(findChild(banner, "bannerTapArea"))
        tryVerify(() => ShellFixtures.selectedTab() === 1)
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
        tryVerify(() => !RunningApp.notificationCenter.bannerVisible, 2000)
        ShellFixtures.deliverInFront("Again", "", "SOMETHING_ELSE")
        tryVerify(() => popup.visible)
        mouseClick(findChild(banner, "bannerTapArea"))
        tryVerify(() => !RunningApp.notificationCenter.bannerVisible)
        wait(50)
        compare(ShellFixtures.selectedTab(), 0)
    }
}
