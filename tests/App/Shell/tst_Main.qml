pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Brivel.Testing
import Brivel.ShellTests
import Brivel.App
import Brivel.Look

ScreenTestCase {
    id: root
    name: "Main"
    width: 390
    height: 844
    visible: true
    when: windowShown

    // The app's own window; its `app` property would shadow the context's.
    readonly property var theApp: ShellFixtures.app
    Component {
        id: mainWindow
        Main { app: root.theApp }
    }
    Component {
        id: controls
        Column {
            property alias field: field
            property alias busy: busy
            property alias toggle: toggle
            TextField { id: field }
            BusyIndicator { id: busy }
            Switch { id: toggle; checked: true }
        }
    }

    function init() { ShellFixtures.setUserOnboarded(true) }

    // The first screen makes only what it draws: the alert presenter, the banner, the settings
    // page, the rating prompt, Home's menu and onboarding cover are made when first shown, and
    // then show as before.
    function test_presentedThingsAreMadeOnFirstUse() {
        const win = createTemporaryObject(mainWindow, root)
        const main = findChild(win, "mainView")
        tryVerify(() => main.homeScreen && main.homeScreen.isOnScreen, settleTimeout)
        const home = main.homeScreen
        wait(100)
        compare(win.presentationContext.alertHost, null)
        for (const name of ["notificationBannerLoader", "notificationSettingsPageLoader", "ratingPromptLoader"])
            compare(findChild(win, name).item, null, name)
        compare(home.onboarding, null)
        compare(findChild(home, "homeMenu"), null)

        root.theApp.alerts.showAlert("Error", "Something went wrong.", ["Close"])
        waitForAlert(win, "Error")
        compare(alertText(win, "alertMessage"), "Something went wrong.")
        answerAlert(win)

        ShellFixtures.deliverInFront("Your portraits are ready", "Tap to see them", "generation")
        const bannerLoader = findChild(win, "notificationBannerLoader")
        tryVerify(() => bannerLoader.item && findChild(bannerLoader.item, "notificationBanner").opened, settleTimeout)
        compare(findChild(bannerLoader.item, "bannerTitle").text, "Your portraits are ready")
        // The banner made for this notification still hides itself after its time.
        bannerLoader.item.duration = 300
        tryVerify(() => !findChild(bannerLoader.item, "notificationBanner").visible, settleTimeout)

        root.theApp.storeReview.requestReview()
        const promptLoader = findChild(win, "ratingPromptLoader")
        tryVerify(() => promptLoader.item && findChild(promptLoader.item, "ratingPrompt").opened, settleTimeout)
        root.theApp.storeReview.answer(0)
        tryVerify(() => !findChild(promptLoader.item, "ratingPrompt").visible, settleTimeout)

        tap(findChild(home, "menuButton"))
        tryVerify(() => home.isMenuPresented && findChild(home, "homeMenu") !== null, settleTimeout)
    }

    // Default controls of the window take the flavour's accent: selections and focus frames
    // (highlight), and busy indicators, switches and progress bars (dark).
    function test_windowControlsTakeTheAccentColour() {
        const win = createTemporaryObject(mainWindow, root)
        tryVerify(() => win.visible)
        const made = createTemporaryObject(controls, win.contentItem)
        for (const control of [made.field, made.busy, made.toggle]) {
            compare(control.palette.highlight, Look.accentColor)
            compare(control.palette.dark, Look.accentColor)
        }
    }
}
