import QtQuick
import QtTest
import Brivel.Testing
import Brivel.App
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
            settings: app.standardSettings
            requestReview: app.storeReview
        }
    }

    // The window shows the app's alerts, as the app's window does.
    Binding {
        target: root.Presentation.context
        when: root.Presentation.context !== null
        property: "alerts"
        value: app.alerts
    }
    AlertHost {
        id: alertHost
        context: root.Presentation.context
        anchors.fill: parent
    }

    function init() {
        fixtures.clearSelectedTab()
        fixtures.setVersionInReview(false)
        // Answer any prompt left by an earlier test.
        while (app.alerts.hasCurrent)
            app.alerts.answer(app.alerts.current.id, 0)
    }

    function cover(view) { return view.homeScreen.onboarding }

    function test_firstLaunchOnboardsAtOnceThenAsksForTrackingAndReview() {
        fixtures.setUserOnboarded(false)
        fixtures.markTime()
        const view = createTemporaryObject(mainView, root)
        tryVerify(() => cover(view).showing)
        const screen = cover(view).navigation.currentItem
        tryVerify(() => screen.isOnScreen)
        tryVerify(() => app.brivelManager.userDefaultsService.isUserOnboarded)
        compare(findChild(screen, "welcomeTitle").text, "Welcome")
        compare(findChild(findChild(screen, "step2"), "stepText").text, "Create an album with your best pictures")
        wait(300)
        windowShot(view, "onboarding")
        // Continue closes it before the timers fire; they fire anyway.
        mouseClick(findChild(screen, "continueButton"))
        tryVerify(() => !cover(view).isPresented)
        compare(fixtures.trackingRequests, 0)
        tryCompare(fixtures, "trackingRequests", 1, 2000)
        tryCompare(fixtures, "reviewRequests", 1, 2000)
        verify(fixtures.trackingRequestedAt >= 450 && fixtures.trackingRequestedAt < 900, fixtures.trackingRequestedAt)
        verify(fixtures.reviewRequestedAt - fixtures.trackingRequestedAt >= 450, fixtures.reviewRequestedAt)
    }

    function test_leavingAndRestoringTheWindowIsNotANewPresentation_data() {
        return [
            { tag: "minimised", leave: (win) => win.showMinimized() },
            { tag: "hidden", leave: (win) => win.hide() }
        ]
    }
    function test_leavingAndRestoringTheWindowIsNotANewPresentation(data) {
        fixtures.setUserOnboarded(false)
        fixtures.markTime()
        const view = createTemporaryObject(mainView, root)
        tryVerify(() => cover(view).showing)
        const screen = cover(view).navigation.currentItem
        // Shown and announced: the screen has marked the user onboarded.
        tryVerify(() => app.brivelManager.userDefaultsService.isUserOnboarded)
        const win = root.Window.window
        data.leave(win)
        tryVerify(() => !screen.isOnScreen)
        win.showNormal()
        tryVerify(() => screen.isOnScreen)
        tryCompare(fixtures, "reviewRequests", 1, 2000)
        wait(1200)
        compare(fixtures.trackingRequests, 1)
        compare(fixtures.reviewRequests, 1)
        // A new presentation asks again.
        cover(view).dismiss()
        tryVerify(() => cover(view).navigation === null)
        cover(view).present()
        tryCompare(fixtures, "reviewRequests", 2, 3000)
        compare(fixtures.trackingRequests, 2)
    }

    function test_versionInReviewAsksForTrackingOnly() {
        fixtures.setUserOnboarded(false)
        fixtures.setVersionInReview(true)
        fixtures.markTime()
        const view = createTemporaryObject(mainView, root)
        tryVerify(() => cover(view).showing)
        tryCompare(fixtures, "trackingRequests", 1, 2000)
        wait(800)
        compare(fixtures.reviewRequests, 0)
    }

    function test_relaunchOfAnOnboardedUserShowsNothing() {
        fixtures.setUserOnboarded(true)
        fixtures.markTime()
        const view = createTemporaryObject(mainView, root)
        tryVerify(() => view.homeScreen.isOnScreen)
        wait(1200)
        verify(!cover(view).isPresented)
        compare(fixtures.trackingRequests, 0)
        compare(fixtures.reviewRequests, 0)
    }

    function test_signInFailureShowsTheErrorAlertOverTheCover() {
        fixtures.setUserOnboarded(false)
        const view = createTemporaryObject(mainView, root)
        tryVerify(() => cover(view).showing)
        fixtures.failSignIn("The network connection was lost.")
        tryVerify(() => app.alerts.hasCurrent && app.alerts.current.title === "Error")
        compare(app.alerts.current.message, "The network connection was lost.")
        compare(app.alerts.current.buttons[0].text, "Close")
        verify(cover(view).isPresented)
        const popup = findChild(alertHost, "alertPopup")
        tryVerify(() => popup.visible)
        verify(popup.z > findChild(cover(view), "coverPopup").z)
        wait(300)
        windowShot(view, "onboarding-error")
        app.alerts.answer(app.alerts.current.id, 0)
    }
}
