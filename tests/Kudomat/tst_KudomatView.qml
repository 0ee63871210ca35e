pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Kudomat
import Brivel.KudomatTests
import Brivel.Testing
import Brivel.UI

ScreenTestCase {
    id: root
    name: "KudomatView"

    // A host app's window that presents the flow in a cover.
    Component {
        id: hostWindow
        AppWindow {
            id: win
            property alias cover: cover
            property alias opener: opener
            readonly property var flow: cover.flow
            readonly property var top: flow ? flow.steps.currentItem : null

            RecordingUrlOpener { id: opener }
            KudomatCover {
                id: cover
                urlOpener: opener
            }
        }
    }

    function init() {
        KudomatFixtures.reset()
    }

    function present(fields, systemOpens) {
        const win = createTemporaryObject(hostWindow, root)
        win.opener.installed = systemOpens === undefined ? true : systemOpens
        win.cover.configuration = KudomatFixtures.configuration(fields || {})
        win.cover.isPresented = true
        tryVerify(() => win.top !== null && win.top.objectName === "questionStep")
        settle(win)
        return win
    }
    function settle(win) {
        tryVerify(() => !win.flow.steps.busy)
        waitForRendering(win.top)
    }
    function closed(win) { return !win.cover.isPresented }
    function button(win, name) { return findChild(win.top, name) }
    /// Taps `name` on the step on top and waits until `next` has slid in.
    function go(win, name, next) {
        tap(button(win, name))
        tryVerify(() => win.top.objectName === next, 5000, next)
        settle(win)
    }
    /// Keeps the whole window of `win` as the screenshot `name`. A step at rest draws no further
    /// frame, so there is none to wait for: the window is grabbed as it stands.
    function shoot(win, name) {
        const shot = Fixtures.grabWindow(win.top)
        verify(Fixtures.isImage(shot), "grab of the window for " + name)
        verify(Fixtures.save(shot, name + "-" + flavour + ".png"), "screenshot " + name)
    }
    /// Waits until the step on top has played its animation through.
    function played(win) {
        tryVerify(() => findChild(win.top, "animation").finishedPlaying, 20000, win.top.objectName + " animation")
    }

    // --- where each button leads ---

    function test_buttonsLeadOn_data() {
        const mail = "mailto:support@example.com?subject=Brivel:%20User%20feedback"
            + "&body=Please%20tell%20us%20what%20we%20could%20improve%20for%20you."
        const page = "https://apps.apple.com/app/id1234567?action=write-review"
        return [
            { tag: "yes, thank you, skip, goodbye", opens: true, opened: [],
              steps: [{ tap: "yesButton", then: "thanksStep" }, { tap: "thankYouButton", then: "reviewStep" },
                      { tap: "skipButton", then: "goodbyeStep" }, { tap: "goodbyeButton", then: "closed" }] },
            { tag: "yes, skip: goodbye without a review prompt", opens: true, opened: [],
              steps: [{ tap: "yesButton", then: "thanksStep" }, { tap: "skipButton", then: "goodbyeStep" },
                      { tap: "goodbyeButton", then: "closed" }] },
            { tag: "no, not now: closed", opens: true, opened: [],
              steps: [{ tap: "noButton", alert: "Contact support", answer: 0, then: "closed" }] },
            { tag: "no, contact, mail opened: closed", opens: true, opened: [mail],
              steps: [{ tap: "noButton", alert: "Contact support", answer: 1, then: "closed" }] },
            { tag: "no, contact, mail not opened: the question stays", opens: false, opened: [mail],
              steps: [{ tap: "noButton", alert: "Contact support", answer: 1, then: "questionStep" }] },
            { tag: "review alert, not now: the goodbye step", opens: true, opened: [],
              steps: [{ tap: "yesButton", then: "thanksStep" }, { tap: "thankYouButton", then: "reviewStep" },
                      { tap: "spreadButton", alert: "Time to review", answer: 0, then: "goodbyeStep" }] },
            { tag: "review alert, stars, page not opened: closed all the same", opens: false, opened: [page],
              steps: [{ tap: "yesButton", then: "thanksStep" }, { tap: "thankYouButton", then: "reviewStep" },
                      { tap: "spreadButton", alert: "Time to review", answer: 1, then: "closed" }] },
            { tag: "no store id: the stars open the page and close", opens: true, fields: { appIdentifier: "" },
              opened: ["https://apps.apple.com/app/id?action=write-review"],
              steps: [{ tap: "yesButton", then: "thanksStep" }, { tap: "thankYouButton", then: "reviewStep" },
                      { tap: "spreadButton", alert: "Time to review", answer: 1, then: "closed" }] },
            { tag: "a store id with a query: nothing opens, the review step stays and Skip leads on", opens: true,
              fields: { appIdentifier: "1?action=delete" }, opened: [],
              steps: [{ tap: "yesButton", then: "thanksStep" }, { tap: "thankYouButton", then: "reviewStep" },
                      { tap: "spreadButton", alert: "Time to review", answer: 1, then: "reviewStep" },
                      { tap: "skipButton", then: "goodbyeStep" }] },
        ]
    }
    function test_buttonsLeadOn(data) {
        const win = present(data.fields || {}, data.opens)
        for (const step of data.steps) {
            tap(button(win, step.tap))
            if (step.alert) {
                waitForAlert(win, step.alert)
                answerAlert(win, "alertButton" + step.answer)
            }
            if (step.then === "closed") {
                tryVerify(() => closed(win), 5000, "flow closed after " + step.tap)
            } else {
                tryVerify(() => win.top.objectName === step.then, 5000, step.then)
                settle(win)
                wait(50) // an answer of the system would come by now
                verify(!closed(win))
            }
        }
        compare(win.opener.openedUrls, data.opened)
    }

    function test_alertsInOrderAndRoles_data() {
        return [
            { tag: "support", path: ["noButton"], title: "Contact support",
              message: "How can we make your experience better? Share your feedback with us!",
              buttons: [{ text: "Not now", role: "cancel" }, { text: "Contact", role: "default" }] },
            { tag: "review", path: ["yesButton", "thankYouButton", "spreadButton"], title: "Time to review",
              message: "Please help us by giving a review",
              buttons: [{ text: "Not now", role: "default" }, { text: "☆☆☆☆☆", role: "default" }] },
        ]
    }
    function test_alertsInOrderAndRoles(data) {
        const win = present()
        for (const name of data.path) {
            tap(button(win, name))
            settle(win)
        }
        waitForAlert(win, data.title)
        compare(alertText(win, "alertMessage"), data.message)
        const shown = alertHost(win).shown.buttons
        compare(shown.length, data.buttons.length)
        for (let i = 0; i < shown.length; ++i) {
            compare(shown[i].text, data.buttons[i].text)
            compare(shown[i].role, data.buttons[i].role)
            compare(alertText(win, "alertButton" + i), data.buttons[i].text)
        }
        compare(win.presentationContext.colorScheme, "dark", "the flow's alerts are dark")
    }

    function test_stepTexts() {
        const win = present({ appName: "Cats & Dogs", creditsName: "gems", numberOfCredits: -3 })
        compare(button(win, "questionTitle").text, "Do you love\nCats & Dogs?")
        go(win, "yesButton", "thanksStep")
        compare(button(win, "gladText").text, "We are glad you’re enjoying Cats & Dogs")
        compare(button(win, "freeCreditsText").text, "Here’s free gems on us!")
        compare(button(win, "creditsPillText").text, "-3 gems")
        compare(button(win, "thankYouButton").text, "Thank you!")
        compare(button(win, "skipButton").text, "Skip")
        go(win, "skipButton", "goodbyeStep")
        compare(button(win, "goodbyeTitle").text, "Ok, have a great time with Cats & Dogs")
        compare(button(win, "goodbyeButton").text, "Thank you! You too ;)")
    }

    // The host's names are drawn as written, tags and all.
    function test_namesAreNotMarkup() {
        const win = present({ appName: "<i>Rex</i>", creditsName: "<b>gems</b>" })
        go(win, "yesButton", "thanksStep")
        const plain = createTemporaryQmlObject("import QtQuick; Text { textFormat: Text.PlainText }", root)
        for (const name of ["gladText", "freeCreditsText", "creditsPillText"]) {
            const shown = button(win, name)
            plain.font = shown.font
            plain.text = shown.text
            fuzzyCompare(shown.implicitWidth, plain.implicitWidth, 1, name)
        }
    }

    function test_noWayBack() {
        const win = present()
        for (const [name, next] of [["yesButton", "thanksStep"], ["thankYouButton", "reviewStep"], ["skipButton", "goodbyeStep"]]) {
            go(win, name, next)
            verify(win.top.navigationBarHidden, next + " shows no bar")
            verify(!win.top.backButtonVisible, next + " has no back button")
            verify(findChild(win.top, "backButton") === null, next + " has no back button")
        }
        compare(win.flow.steps.depth, 4)
    }

    // --- the reward ---

    function test_rewardOnceUnderQuickTaps() {
        KudomatFixtures.holdsRewards = true
        const win = present()
        const yes = button(win, "yesButton")
        tap(yes)
        mouseClick(yes) // a second quick tap while the step leaves
        tryVerify(() => win.top.objectName === "thanksStep")
        // Straight on as soon as the step is in, long before the reward is done.
        settle(win)
        go(win, "skipButton", "goodbyeStep")
        tap(button(win, "goodbyeButton"))
        tryVerify(() => closed(win))
        compare(KudomatFixtures.rewardsStarted, 1)
        compare(KudomatFixtures.rewardsGranted, 0)
        // The flow is gone; the reward still finishes.
        KudomatFixtures.releaseRewards()
        tryCompare(KudomatFixtures, "rewardsGranted", 1)
        compare(KudomatFixtures.rewardsStarted, 1)
    }

    function test_noRewardWithoutAYes() {
        const win = present()
        tap(button(win, "noButton"))
        waitForAlert(win, "Contact support")
        answerAlert(win, "alertButton0")
        tryVerify(() => closed(win))
        compare(KudomatFixtures.rewardsStarted, 0)
    }

    // --- screenshots of every step ---

    function test_screenshots() {
        let win = present({}, false)
        played(win)
        shoot(win, "kudomat-question")
        const animation = findChild(win.top, "animation")
        const resting = grabImage(animation)
        tap(button(win, "noButton"))
        waitForAlert(win, "Contact support")
        shoot(win, "kudomat-support-alert")
        answerAlert(win, "alertButton1") // the mail program does not open: the question stays
        // The alert coming and going does not play the animation again.
        verify(grabImage(animation).equals(resting), "the animation still rests on its last frame")

        win = present()
        go(win, "yesButton", "thanksStep")
        played(win)
        shoot(win, "kudomat-thanks")
        go(win, "thankYouButton", "reviewStep")
        played(win)
        shoot(win, "kudomat-review")
        tap(button(win, "spreadButton"))
        waitForAlert(win, "Time to review")
        shoot(win, "kudomat-review-alert")
        answerAlert(win, "alertButton0")
        tryVerify(() => win.top.objectName === "goodbyeStep")
        settle(win)
        played(win)
        shoot(win, "kudomat-goodbye")
    }
}
