pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Testing
import Brivel.ShellTests
import Brivel.App
import Brivel.Core
import Brivel.UI

ScreenTestCase {
    id: root
    name: "Onboarding"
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
            requestReview: ShellFixtures.app.storeReview
        }
    }

    // The window shows the app's alerts, as the app's window does.
    Binding {
        target: root.Presentation.context
        when: root.Presentation.context !== null
        property: "alerts"
        value: ShellFixtures.app.alerts
    }
    AlertHost {
        id: alertHost
        context: root.Presentation.context
        anchors.fill: parent
    }

    function init() {
        ShellFixtures.clearSelectedTab()
        ShellFixtures.setVersionInReview(false)
        // Answer any prompt left by an earlier test.
        while (ShellFixtures.app.alerts.hasCurrent)
            ShellFixtures.app.alerts.answer(ShellFixtures.app.alerts.current.id, 0)
    }

    function cover(view) { return view.homeScreen.onboarding }

    function test_firstLaunchOnboardsAtOnceThenAsksForTrackingAndReview() {
        ShellFixtures.setUserOnboarded(false)
        ShellFixtures.markTime()
        const view = createTemporaryObject(mainView, root)
        tryVerify(() => cover(view) && cover(view).showing)
        const screen = cover(view).navigation.currentItem
        tryVerify(() => screen.isOnScreen)
        tryVerify(() => BrivelManager.userDefaultsService.isUserOnboarded)
        compare(findChild(screen, "welcomeTitle").text, "Welcome")
        compare(findChild(findChild(screen, "step2"), "stepText").text, "Create an album with your best pictures")
        wait(300)
        windowShot(view, "onboarding")
        // Continue closes it before the timers fire; they fire anyway.
        mouseClick(findChild(screen, "continueButton"))
        tryVerify(() => !cover(view).isPresented)
        compare(ShellFixtures.trackingRequests, 0)
        tryCompare(ShellFixtures, "trackingRequests", 1, 2000)
        tryCompare(ShellFixtures, "reviewRequests", 1, 2000)
        verify(ShellFixtures.trackingRequestedAt >= 450 && ShellFixtures.trackingRequestedAt < 900, ShellFixtures.trackingRequestedAt)
        verify(ShellFixtures.reviewRequestedAt - ShellFixtures.trackingRequestedAt >= 450, ShellFixtures.reviewRequestedAt)
    }

    function test_leavingAndRestoringTheWindowIsNotANewPresentation_data() {
        return [
            { tag: "minimised", leave: (win) => win.showMinimized() },
            { tag: "hidden", leave: (win) => win.hide() }
        ]
    }
    function test_leavingAndRestoringTheWindowIsNotANewPresentation(data) {
        ShellFixtures.setUserOnboarded(false)
        ShellFixtures.markTime()
        const view = createTemporaryObject(mainView, root)
        tryVerify(() => cover(view) && cover(view).showing)
        const screen = cover(view).navigation.currentItem
        // Shown and announced: the screen has marked the user onboarded.
        tryVerify(() => BrivelManager.userDefaultsService.isUserOnboarded)
        const win = root.Window.window
        data.leave(win)
        tryVerify(() => !screen.isOnScreen)
        win.showNormal()
        tryVerify(() => screen.isOnScreen)
        tryCompare(ShellFixtures, "reviewRequests", 1, 2000)
        wait(1200)
        compare(ShellFixtures.trackingRequests, 1)
        compare(ShellFixtures.reviewRequests, 1)
        // A new presentation asks again.
        cover(view).dismiss()
        tryVerify(() => cover(view).navigation === null)
        cover(view).present()
        tryCompare(ShellFixtures, "reviewRequests", 2, 3000)
        compare(ShellFixtures.trackingRequests, 2)
    }

    function test_versionInReviewAsksForTrackingOnly() {
        ShellFixtures.setUserOnboarded(false)
        ShellFixtures.setVersionInReview(true)
        ShellFixtures.markTime()
        const view = createTemporaryObject(mainView, root)
        tryVerify(() => cover(view) && cover(view).showing)
        tryCompare(ShellFixtures, "trackingRequests", 1, 2000)
        wait(800)
        compare(ShellFixtures.reviewRequests, 0)
    }

    function test_relaunchOfAnOnboardedUserShowsNothing() {
        ShellFixtures.setUserOnboarded(true)
        ShellFixtures.markTime()
        const view = createTemporaryObject(mainView, root)
        tryVerify(() => view.homeScreen.isOnScreen)
        wait(1200)
        verify(!cover(view) || !cover(view).isPresented)
        compare(ShellFixtures.trackingRequests, 0)
        compare(ShellFixtures.reviewRequests, 0)
    }

    function test_signInFailureShowsTheErrorAlertOverTheCover() {
        ShellFixtures.setUserOnboarded(false)
        const view = createTemporaryObject(mainView, root)
        tryVerify(() => cover(view) && cover(view).showing)
        ShellFixtures.failSignIn("The network connection was lost.")
        tryVerify(() => ShellFixtures.app.alerts.hasCurrent && ShellFixtures.app.alerts.current.title === "Error")
        compare(ShellFixtures.app.alerts.current.message, "The network connection was lost.")
        compare(ShellFixtures.app.alerts.current.buttons[0].text, "Close")
        verify(cover(view).isPresented)
        const popup = findChild(alertHost, "alertPopup")
        tryVerify(() => popup.visible)
        verify(popup.z > findChild(cover(view), "coverPopup").z)
        wait(300)
        windowShot(view, "onboarding-error")
        ShellFixtures.app.alerts.answer(ShellFixtures.app.alerts.current.id, 0)
    }
}
