pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Core
import Brivel.Look
import Brivel.Results
import Brivel.Testing
import Brivel.GenerationTests
import Brivel.Themes
import Brivel.UI

ScreenTestCase {
    id: root
    name: "GenerationView"

    // The screen pushed on a stack (as History shows it) or at the root of a cover (as the
    // album selection presents it).
    Component {
        id: screenWindow
        AppWindow {
            id: win
            alerts: ErrorQueue
            colorScheme: Look.colorScheme
            property alias stack: stack
            property alias cover: cover
            property alias settingsPage: settingsPage
            property int closeToggles: 0
            readonly property var covered: cover.navigation ? cover.navigation.currentItem : null

            NavigationStack {
                id: stack
                anchors.fill: parent
                rootComponent: Component { AppScreen { objectName: "below"; title: "Below" } }
            }
            FullScreenCover {
                id: cover
                content: Component {
                    GenerationView {
                        showCloseButton: true
                        onDismissSelectPetToggled: win.closeToggles += 1
                    }
                }
            }
            NotificationSettingsPage {
                id: settingsPage
                center: GenerationFixtures.notificationCenter
                appName: Look.quovix ? "Quovix" : "Brivel"
                dark: Look.colorScheme === "dark"
            }
        }
    }
    Component {
        id: screen
        GenerationView {}
    }
    function init() {
        GenerationFixtures.reset()
        clearAlerts()
    }

    function openWindow() {
        const win = createTemporaryObject(screenWindow, root)
        tryVerify(() => win.stack.currentItem && win.stack.currentItem.isOnScreen)
        return win
    }
    /// The screen pushed on the window's stack for `fields`; waits until it follows its document.
    function push(win, fields, properties) {
        const props = properties || {}
        props.generation = GenerationFixtures.make(fields)
        const view = win.stack.currentItem.push(screen, props)
        tryVerify(() => view.isOnScreen && view.viewModel.following && !win.stack.busy)
        return view
    }
    function presentInCover(win, fields) {
        win.cover.present({ generation: GenerationFixtures.make(fields) })
        tryVerify(() => win.covered && win.covered.viewModel.following)
        return win.covered
    }
    /// Answers the alert on screen while the next one waits behind it.
    function answerThenWaitFor(win, title) {
        mouseClick(findChild(alertPopup(win).contentItem, "alertButton0"))
        waitForAlert(win, title)
    }
    /// Keeps a screenshot of the window once a frame with `view` as it is now has rendered.
    function shot(view, name) {
        part(view, "themeName").update() // a frame to wait for, however still the screen is
        windowShot(view, name)
    }
    function part(view, name) { return findChild(view, name) }
    function shown(view, name) { const item = part(view, name); return item !== null && item.visible }

    // --- what each status shows ---

    function test_status_data() {
        return [
            { tag: "new", status: "new", badge: "New", emoji: "", title: "", message: "", panel: true, retry: false },
            { tag: "pending", status: "pending", badge: "In progress", emoji: "\u{1F680}",
              title: "Images generation launched",
              message: "We started your images generation. It should take from 10 minutes to an hour max. We will notify you as soon as they are ready. This is because it is a very GPU intensive process.",
              panel: true, retry: false },
            { tag: "success", status: "success", badge: "Completed", panel: false, retry: false },
            { tag: "failed", status: "failed", badge: "Failed", emoji: "\u{1F622}", title: "Images generation failed",
              message: "Oups something went wrong trying to generate your images. Don\u2019t worry , you can try again after a few moments. Otherwise contact us.",
              panel: true, retry: true },
        ]
    }
    function test_status(data) {
        GenerationFixtures.setNotificationStatus("denied")
        const win = openWindow()
        const view = push(win, { status: data.status, themeName: "Golden hour", createdAt: new Date(2024, 0, 5, 12),
                                 outputImageUrls: data.status === "success" ? [] : null })
        compare(part(view, "themeName").text, "Golden hour")
        compare(part(view, "statusBadgeLabel").text, data.badge)
        compare(part(view, "statusBadgeLabel").color, Qt.color("white"))
        compare(part(view, "statusBadge").color, data.status === "failed" ? Qt.rgba(212 / 255, 45 / 255, 45 / 255, 1) : Look.cardColor)
        verify(part(view, "dateText").text.indexOf("2024") >= 0, part(view, "dateText").text)
        compare(shown(view, "statusPanel"), data.panel)
        if (data.panel) {
            compare(part(view, "statusEmoji").text, data.emoji)
            compare(part(view, "statusEmoji").width, 50)
            compare(part(view, "statusEmoji").height, 50)
            compare(part(view, "statusTitle").text, data.title)
            compare(part(view, "statusMessage").text, data.message)
            verify(shown(view, "enableNotificationsButton"))
        }
        compare(shown(view, "retryButton"), data.retry)
        compare(shown(view, "supportLink"), data.retry)
        if (data.retry) {
            compare(part(view, "retryButton").text, "Retry Generation")
            compare(part(view, "supportLink").text, "Training failed multiple times? Contact us")
        }
        shot(view, "generation-" + data.status)
    }

    function test_themeNameShownAsWritten_data() { return markupTexts }
    function test_themeNameShownAsWritten(data) {
        const view = push(openWindow(), { status: "pending", themeName: data.text })
        verifyDrawnAsWritten(part(view, "themeName"), data.text)
    }

    function test_outputImagesAbsentAndEmptyAreApart() {
        const win = openWindow()
        const absent = push(win, { status: "success" })
        verify(!shown(absent, "outputImages"))
        absent.dismiss()
        tryVerify(() => !win.stack.busy && win.stack.depth === 1)
        const empty = push(win, { id: "g2", status: "success", outputImageUrls: [] })
        verify(shown(empty, "outputImages"))
        const grid = part(empty, "outputGrid")
        compare(grid.images.length, 0)
        compare(part(empty, "outputImages").height, grid.height + 40) // the bottom padding of 40
        verify(part(empty, "outputGrid").shareActivated)
        compare(part(empty, "outputGrid").screen, empty)
    }

    // --- live following ---

    function test_followsTheDocumentFromPendingToSuccessAndFailure() {
        const photo = Fixtures.writePhoto(Fixtures.filled(64, 64, "steelblue"), "out.png")
        const win = openWindow()
        // The request's local record: no name, no date, no images.
        const view = push(win, { id: "g7", status: "pending" })
        compare(part(view, "themeName").text, "")
        compare(part(view, "dateText").text, GenerationText.abbreviatedDate(new Date()))
        compare(part(view, "statusBadgeLabel").text, "In progress")

        const created = new Date(2023, 10, 20, 9)
        GenerationFixtures.write({ id: "g7", status: "pending", themeName: "Space cowboy", createdAt: created })
        tryCompare(part(view, "themeName"), "text", "Space cowboy")
        compare(part(view, "dateText").text, GenerationText.abbreviatedDate(created))

        GenerationFixtures.write({ id: "g7", status: "success", themeName: "Space cowboy", createdAt: created,
                            outputImageUrls: [photo, photo] })
        tryCompare(part(view, "statusBadgeLabel"), "text", "Completed")
        verify(!shown(view, "statusPanel"))
        verify(shown(view, "outputImages"))
        compare(part(view, "outputGrid").images, [photo, photo])
        shot(view, "generation-followed-success")

        // A status that goes back shows the panel again.
        GenerationFixtures.write({ id: "g7", status: "failed", themeName: "Space cowboy", createdAt: created })
        tryCompare(part(view, "statusBadgeLabel"), "text", "Failed")
        verify(shown(view, "statusPanel") && shown(view, "retryButton") && shown(view, "supportLink"))
        verify(!shown(view, "outputImages"))
    }

    function test_aSnapshotThatDoesNotDecodeOrABrokenListenerKeepsWhatIsShown() {
        const win = openWindow()
        const view = push(win, { id: "g8", status: "pending", themeName: "Kept" })
        GenerationFixtures.write({ id: "g8", rawStatus: "exploded", themeName: "Broken" })
        GenerationFixtures.write({ id: "g8", status: "pending", themeName: "Decoded", createdAt: new Date() })
        tryCompare(part(view, "themeName"), "text", "Decoded")
        GenerationFixtures.write({ id: "g8", rawStatus: "exploded", themeName: "Broken" })
        wait(50)
        compare(part(view, "themeName").text, "Decoded")
        GenerationFixtures.remove("g8")
        wait(50)
        compare(part(view, "themeName").text, "Decoded")

        GenerationFixtures.failListeners()
        GenerationFixtures.write({ id: "g8", status: "success", themeName: "Unseen", createdAt: new Date() })
        wait(50)
        compare(part(view, "themeName").text, "Decoded")
        compare(part(view, "statusBadgeLabel").text, "In progress")
    }

    function test_aViewerRoundTripSubscribesOnceMore() {
        const photo = Fixtures.writePhoto(Fixtures.filled(64, 64, "gold"), "viewer.png")
        const win = openWindow()
        const view = push(win, { id: "g9", status: "pending", outputImageUrls: [photo] })
        const listens = GenerationFixtures.listenCalls
        tap(findChild(part(view, "outputGrid"), "photoCell0"))
        tryVerify(() => win.stack.depth === 3 && !win.stack.busy)
        const viewer = win.stack.currentItem
        tryVerify(() => viewer.isOnScreen && !view.viewModel.following)
        compare(GenerationFixtures.listenCalls, listens)
        // Changes while away are not followed, and are read on return.
        GenerationFixtures.write({ id: "g9", status: "success", themeName: "Back again", createdAt: new Date() })
        viewer.dismiss()
        tryVerify(() => view.isOnScreen && view.viewModel.following && !win.stack.busy)
        compare(GenerationFixtures.listenCalls, listens + 1)
        tryCompare(part(view, "statusBadgeLabel"), "text", "Completed")
        compare(part(view, "themeName").text, "Back again")
    }

    // --- notifications ---

    function test_notificationPrompt_data() {
        return [
            { tag: "not read yet", status: "none", shown: false },
            { tag: "not determined", status: "notDetermined", shown: true },
            { tag: "denied", status: "denied", shown: true },
            { tag: "authorized", status: "authorized", shown: false },
        ]
    }
    function test_notificationPrompt(data) {
        GenerationFixtures.setNotificationStatus(data.status)
        const win = openWindow()
        const view = push(win, { status: "pending" })
        compare(shown(view, "enableNotificationsButton"), data.shown)
        compare(part(view, "enableNotificationsButton").text, "Enable Notifications")
    }

    function test_enableNotifications_data() {
        return [
            { tag: "granted", allow: true, settings: "", opened: [], promptAfter: false },
            { tag: "refused, then allowed on the settings page", allow: false, settings: "on",
              opened: ["app-settings:notifications"], promptAfter: false },
            { tag: "refused, the settings page left as it was", allow: false, settings: "left",
              opened: ["app-settings:notifications"], promptAfter: true },
        ]
    }
    function test_enableNotifications(data) {
        GenerationFixtures.setNotificationStatus("notDetermined")
        const win = openWindow()
        const view = push(win, { status: "new" })
        tap(part(view, "enableNotificationsButton"))
        tryVerify(() => GenerationFixtures.permissionPromptShown)
        GenerationFixtures.answerPermissionPrompt(data.allow)
        const page = findChild(win.settingsPage, "notificationSettingsPage")
        if (data.settings !== "") {
            tryVerify(() => page.opened)
            const allow = findChild(page.contentItem, "allowNotificationsSwitch")
            verify(!allow.checked)
            if (data.settings === "on") {
                tap(allow)
                tryVerify(() => allow.checked)
            }
            verify(shown(view, "enableNotificationsButton"))
            tap(findChild(page.contentItem, "notificationSettingsCloseButton"))
            tryVerify(() => !page.visible)
        }
        tryCompare(part(view, "enableNotificationsButton"), "visible", data.promptAfter)
        wait(50)
        compare(part(view, "enableNotificationsButton").visible, data.promptAfter)
        verify(!page.visible)
        compare(GenerationFixtures.openedUrls, data.opened)
    }

    // --- retry ---

    function test_retryAllowed_data() {
        return [
            { tag: "a generation returned", answer: "id:g-new", title: "Generation requested",
              message: "We launched the generation of your photos. We will send a push notification when ready, then check \"Generations\" tab to enjoy the results!",
              button: "Okay" },
            { tag: "no generation id", answer: "noId", title: "Oops",
              message: "Sorry something went wrong, please try again or contact us", button: "Ok" },
        ]
    }
    function test_retryAllowed(data) {
        GenerationFixtures.answerGenerationWith(data.answer)
        const win = openWindow()
        const view = push(win, { id: "g1", albumId: "a5", themeId: "t9", status: "failed", themeName: "Noir" })
        tap(part(view, "retryButton"))
        if (data.answer === "noId") {
            waitForAlert(win, "Error") // the hub's report comes first
            answerThenWaitFor(win, data.title)
        }
        waitForAlert(win, data.title)
        compare(alertText(win, "alertMessage"), data.message)
        compare(alertText(win, "alertButton0"), data.button)
        compare(GenerationFixtures.generationCalls, ["a5/t9"])
        compare(GenerationFixtures.events, ["generationRequest"])
        verify(!part(view, "retryButton").enabled)
        answerAlert(win)
        // The screen still shows the generation it was opened with, and the retry stays off.
        compare(part(view, "statusBadgeLabel").text, "Failed")
        compare(part(view, "themeName").text, "Noir")
        verify(!part(view, "retryButton").enabled)
        mouseClick(part(view, "retryButton"))
        wait(50)
        compare(GenerationFixtures.generationCalls.length, 1)
    }

    function test_retryAtTheWeeklyQuota() {
        GenerationFixtures.setWeeklyGenerationLimit(3)
        for (let i = 0; i < 3; ++i)
            GenerationFixtures.write({ id: "w" + i, status: i === 1 ? "pending" : "success", createdAt: new Date() })
        tryVerify(() => BrivelManager.userGenerationsLoaded)
        const win = openWindow()
        const view = push(win, { id: "w9", status: "failed" })
        tap(part(view, "retryButton"))
        waitForAlert(win, "Max weekly generations reached")
        compare(alertText(win, "alertMessage"), "Sorry, limit of generation reached this week (max: 3)")
        compare(alertText(win, "alertButton0"), "I understand")
        compare(GenerationFixtures.events, ["generationLimit"])
        compare(GenerationFixtures.generationCalls, [])
        shot(view, "generation-quota")
        answerAlert(win)
        verify(part(view, "retryButton").enabled)
    }

    function test_aFailedRetryCallShowsTheErrorThenOops() {
        GenerationFixtures.answerGenerationWith("fail")
        const win = openWindow()
        const view = push(win, { status: "failed" })
        tap(part(view, "retryButton"))
        waitForAlert(win, "Error")
        compare(alertText(win, "alertMessage"), "The generation could not be requested.")
        answerThenWaitFor(win, "Oops")
        answerAlert(win)
        verify(!part(view, "retryButton").enabled)
    }

    // --- support mail ---

    function test_supportMail_data() {
        return [
            { tag: "signed in", signedIn: true, user: "u1" },
            { tag: "signed out", signedIn: false, user: "-" },
        ]
    }
    function test_supportMail(data) {
        RecordingHub.setSignedIn(data.signedIn)
        const win = openWindow()
        const view = push(win, { id: "g42", status: "failed" })
        tap(part(view, "supportLink"))
        tryVerify(() => GenerationFixtures.openedUrls.length === 1)
        const opened = GenerationFixtures.openedUrls[0]
        verify(opened.startsWith("mailto:"), opened)
        verify(decodeURIComponent(opened).indexOf(data.user + " for generation g42") >= 0, opened)
    }

    // --- close and back ---

    function test_closeButtonClosesTheCoverAndTogglesTheSelection() {
        const win = openWindow()
        const view = presentInCover(win, { status: "pending" })
        verify(part(view, "closeButton") !== null)
        compare(findChild(view, "backButton"), null)
        tap(part(view, "closeButton"))
        tryVerify(() => !win.cover.isPresented)
        compare(win.closeToggles, 1)
        tryVerify(() => !view.viewModel || !view.viewModel.following)
    }

    function test_backButtonOnlyPops() {
        const win = openWindow()
        const view = push(win, { status: "pending" })
        let toggles = 0
        view.dismissSelectPetToggled.connect(() => toggles += 1)
        compare(findChild(view, "closeButton"), null)
        tap(part(view, "backButton"))
        tryVerify(() => win.stack.depth === 1 && !win.stack.busy)
        compare(toggles, 0)
    }
}
