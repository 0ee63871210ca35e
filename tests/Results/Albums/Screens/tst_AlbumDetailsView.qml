pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Core
import Brivel.Look
import Brivel.Results
import Brivel.Testing
import Brivel.AlbumsTests
import Brivel.UI

ScreenTestCase {
    id: root
    name: "AlbumDetailsView"

    Component {
        id: detailsWindow
        AppWindow {
            alerts: ErrorQueue
            colorScheme: Look.colorScheme
            property alias cover: cover
            property alias settingsPage: settingsPage
            readonly property var screen: cover.navigation ? cover.navigation.currentItem : null
            FullScreenCover {
                id: cover
                content: Component {
                    AlbumDetailsView {}
                }
            }
            NotificationSettingsPage {
                id: settingsPage
                center: AlbumsFixtures.notificationCenter
                appName: Look.quovix ? "Quovix" : "Brivel"
                dark: Look.colorScheme === "dark"
            }
        }
    }
    Component {
        id: plainScreen
        AppScreen {
            title: "Viewer"
        }
    }

    function init() {
        RecordingHub.reset()
        AlbumsFixtures.reset()
        AlbumsFixtures.clearSelectedTab()
        clearAlerts()
    }

    property var photos: []

    function initTestCase() {
        const written = []
        for (let i = 0; i < 3; ++i)
            written.push(String(Fixtures.writePhoto(Fixtures.filled(600, 600, Qt.hsla(0.1 + i * 0.3, 0.6, 0.55, 1)),
                                                    "details-" + i + ".png")))
        photos = written
    }

    /// The details of album "a1" (its document written first, unless `album` is given).
    function open(status, imageUrls, album) {
        if (album === undefined) {
            AlbumsFixtures.putAlbum("a1", "Rex", status, imageUrls === undefined ? photos : imageUrls)
            album = AlbumsFixtures.album("a1", "Rex", status, imageUrls === undefined ? photos : imageUrls)
        }
        const win = createTemporaryObject(detailsWindow, root)
        win.cover.present({ album: album })
        tryVerify(() => win.screen !== null && win.screen.isOnScreen && !win.screen.navigation.busy
                  && findChild(win.cover, "coverPopup").opened)
        tryVerify(() => win.screen.viewModel.following)
        return win
    }
    function item(win, name) { return findChild(win.screen, name) }
    function shown(win, name) {
        const found = item(win, name)
        return found !== null && found.visible
    }

    function test_eachStatusPanel_data() {
        return [
            { tag: "new", status: "new", badge: "New", emoji: "\u{1F4AF}", title: "Almost there",
              message: "We just need to train your images before you can use them. It should take from 30 minutes to a few hours max. We will notify you as soon as it\u2019s ready.",
              training: "Request training", support: false, browse: false },
            { tag: "pending", status: "pending", badge: "In progress", emoji: "\u23F3", title: "Your album is almost album ready",
              message: "We are training your images before you can use them. It should take from 30 minutes to a few hours max. We will notify you as soon as it\u2019s ready. This is because we train the AI model specifically on your images, and it's a very GPU intensive process.",
              training: "", support: false, browse: false },
            { tag: "trained", status: "trained", badge: "Ready", emoji: "\u{1F389}", title: "Congrats, you album is ready!",
              message: "It's show time. Please select a theme to generate amazing images.",
              training: "", support: false, browse: true },
            { tag: "failed", status: "failed", badge: "Failed", emoji: "\u{1F622}", title: "Sorry, this album could not complete training",
              message: "Please wait a little bit then try again. You can contact support if it fails multiple times.",
              training: "Retry training", support: true, browse: false },
        ]
    }
    function test_eachStatusPanel(data) {
        const win = open(data.status)
        compare(item(win, "albumName").text, "Rex")
        compare(item(win, "statusBadgeLabel").text, data.badge)
        compare(item(win, "statusBadge").color, data.status === "failed" ? Look.failureColor : Look.cardColor)
        compare(item(win, "statusEmoji").text, data.emoji)
        compare(item(win, "statusTitle").text, data.title)
        compare(item(win, "statusMessage").text, data.message)
        compare(item(win, "statusPanel").color, Look.cardColor)
        compare(shown(win, "trainingArea"), data.training !== "")
        if (data.training !== "")
            compare(item(win, "trainingButton").text, data.training)
        compare(shown(win, "supportLink"), data.support)
        compare(shown(win, "browseThemesButton"), data.browse)
        verify(!shown(win, "enableNotificationsButton"))
        verify(shown(win, "photoGrid"))
        compare(item(win, "photoGrid").images.length, 3)
        wait(200) // the photos load
        win.update()
        windowShot(win.screen, "album-details-" + data.status)
    }

    // "Browse themes" at the bottom of the screen: on the window's bottom inset, or the standard
    // inset above the window's edge where it has none.
    function test_browseThemesKeepsClearOfTheBottomEdge_data() {
        return [
            { tag: "no bottom inset", inset: 0, gap: 16 },
            { tag: "a home indicator", inset: 34, gap: 34 }
        ]
    }
    function test_browseThemesKeepsClearOfTheBottomEdge(data) {
        const win = open("trained")
        win.safeAreaBottom = data.inset
        const button = item(win, "browseThemesButton")
        tryVerify(() => shown(win, "browseThemesButton"))
        tryCompare(win.screen, "safeBottom", data.inset)
        compare(button.mapToItem(null, 0, button.height).y, win.height - data.gap)
        compare(button.width, item(win, "albumPage").width)
    }

    function test_albumNameShownAsWritten_data() { return markupTexts }
    function test_albumNameShownAsWritten(data) {
        const win = open("new", photos, AlbumsFixtures.album("a1", data.text, "new", photos))
        verifyDrawnAsWritten(item(win, "albumName"), data.text)
    }

    function test_longNameWrapsBesideTheBadge() {
        const name = "A very long album name for a very good dog"
        const win = open("new", photos, AlbumsFixtures.album("a1", name, "new", photos))
        const label = item(win, "albumName"), badge = item(win, "statusBadge")
        compare(label.text, name)
        verify(label.lineCount > 1)
        const right = badge.mapToItem(item(win, "albumPage"), badge.width, 0).x
        verify(right <= item(win, "albumPage").width, "the badge stays on screen")
    }

    function test_withoutAnAlbumOnlyASpinner() {
        const win = createTemporaryObject(detailsWindow, root)
        win.cover.present({ album: AlbumsFixtures.album("", "", "new") })
        tryVerify(() => win.screen !== null && win.screen.isOnScreen && !win.screen.navigation.busy
                  && findChild(win.cover, "coverPopup").opened)
        verify(!win.screen.viewModel.hasAlbum)
        verify(shown(win, "albumLoadingIndicator"))
        verify(!shown(win, "albumPage"))
        verify(!win.screen.viewModel.following)
        tap(item(win, "closeButton"))
        tryVerify(() => !win.cover.isPresented)
    }

    function test_photoGridOnlyWithAPhotoList_data() {
        return [
            { tag: "no photo list", urls: null, grid: false },
            { tag: "an empty list", urls: [], grid: true },
        ]
    }
    function test_photoGridOnlyWithAPhotoList(data) {
        const win = open("new", data.urls)
        compare(shown(win, "photoGrid"), data.grid)
        compare(item(win, "photoGrid").images.length, 0)
        compare(shown(win, "photoGridBottomSpace"), data.grid)
        compare(item(win, "photoGridBottomSpace").height, 80)
    }

    function test_notificationButton_data() {
        return [
            { tag: "status not read yet", status: "none", shown: false },
            { tag: "authorised", status: "authorized", shown: false },
            { tag: "not determined", status: "notDetermined", shown: true },
            { tag: "denied", status: "denied", shown: true },
        ]
    }
    function test_notificationButton(data) {
        AlbumsFixtures.setNotificationStatus(data.status)
        const win = open("trained")
        compare(shown(win, "enableNotificationsButton"), data.shown)
    }

    function test_grantingPermissionHidesTheButtonAndOpensNothing() {
        AlbumsFixtures.setNotificationStatus("notDetermined")
        const win = open("pending")
        tap(item(win, "enableNotificationsButton"))
        tryVerify(() => AlbumsFixtures.permissionPromptShown)
        AlbumsFixtures.answerPermissionPrompt(true)
        tryVerify(() => !shown(win, "enableNotificationsButton"))
        wait(50)
        compare(AlbumsFixtures.openedUrls, [])
    }

    // After a refusal the button opens the app's page in the system's settings; what the user
    // sets there holds once they are back.
    function test_refusedThenAllowedInTheSettingsPage() {
        AlbumsFixtures.setNotificationStatus("notDetermined")
        const win = open("new")
        tap(item(win, "enableNotificationsButton"))
        tryVerify(() => AlbumsFixtures.permissionPromptShown)
        AlbumsFixtures.answerPermissionPrompt(false)
        const page = findChild(win.settingsPage, "notificationSettingsPage")
        tryVerify(() => page.opened)
        compare(AlbumsFixtures.openedUrls, ["app-settings:notifications"])
        const allow = findChild(page.contentItem, "allowNotificationsSwitch")
        verify(!allow.checked)
        windowShot(win.screen, "notification-settings")
        tap(allow)
        tryVerify(() => allow.checked)
        // Still on the page: the app has not looked again yet.
        verify(shown(win, "enableNotificationsButton"))
        tap(findChild(page.contentItem, "notificationSettingsCloseButton"))
        tryVerify(() => !page.visible)
        tryVerify(() => !shown(win, "enableNotificationsButton"))
        // Asked again, the kept answer comes back without a prompt or the page.
        compare(NotificationManager.authorizationStatus, NotificationManager.Authorized)
        verify(!AlbumsFixtures.permissionPromptShown)
    }

    function test_liveUpdatesRedrawTheOpenScreen() {
        const win = open("pending", ["file:///photos/1.jpg"])
        verify(!shown(win, "trainingArea"))
        AlbumsFixtures.putAlbum("a1", "Rex", "pending", photos)
        tryVerify(() => item(win, "photoGrid").images.length === 3)
        AlbumsFixtures.putAlbum("a1", "Rex", "trained", photos)
        tryCompare(item(win, "statusTitle"), "text", "Congrats, you album is ready!")
        compare(item(win, "statusEmoji").text, "\u{1F389}")
        compare(item(win, "statusBadgeLabel").text, "Ready")
        verify(!shown(win, "trainingArea"))
        verify(shown(win, "browseThemesButton"))
        verify(win.cover.isPresented)
    }

    function test_quotaReachedShowsTheLimitAndSendsNothing() {
        AlbumsFixtures.setWeeklyTrainingLimit(0)
        const win = open("new")
        tap(item(win, "trainingButton"))
        waitForAlert(win, "Max weekly training reached")
        compare(alertText(win, "alertMessage"), "Sorry, limit of training reached this week (max:0)")
        compare(alertText(win, "alertButton0"), "I understand")
        compare(AlbumsFixtures.trainingCalls, [])
        compare(AlbumsFixtures.events, ["trainingLimit"])
        answerAlert(win)
        verify(shown(win, "trainingButton"))
        verify(!shown(win, "trainingSpinner"))
        compare(item(win, "statusBadgeLabel").text, "New")
    }

    function test_requestGoesThroughAndShowsPendingAtOnce() {
        const win = open("failed")
        tap(item(win, "trainingButton"))
        verify(shown(win, "trainingSpinner") || item(win, "statusBadgeLabel").text === "In progress")
        tryCompare(item(win, "statusBadgeLabel"), "text", "In progress")
        compare(item(win, "statusTitle").text, "Your album is almost album ready")
        verify(!shown(win, "trainingArea"))
        verify(!shown(win, "supportLink"))
        compare(AlbumsFixtures.events, ["trainingRequest"])
        compare(AlbumsFixtures.trainingCalls.length, 1)
        compare(AlbumsFixtures.trainingCalls[0].name, "TrainAlbum")
        compare(AlbumsFixtures.trainingCalls[0].albumId, "a1")
        compare(AlbumsFixtures.trainingCalls[0].albumClass, "animal")
        verify(!win.screen.viewModel.trainingRequested)

        // The database still says "failed" later: the training button is back, not a spinner.
        AlbumsFixtures.putAlbum("a1", "Rex", "pending", photos)
        AlbumsFixtures.putAlbum("a1", "Rex", "failed", photos)
        tryCompare(item(win, "statusBadgeLabel"), "text", "Failed")
        verify(shown(win, "trainingButton"))
        verify(!shown(win, "trainingSpinner"))
    }

    function test_failedCallLeavesNoFalsePending() {
        AlbumsFixtures.failTraining = true
        const win = open("new")
        tap(item(win, "trainingButton"))
        waitForAlert(win, "Error")
        compare(item(win, "statusBadgeLabel").text, "New")
        verify(shown(win, "trainingButton"))
        verify(!shown(win, "trainingSpinner"))
        compare(AlbumsFixtures.events, ["trainingRequest"])
        compare(AlbumsFixtures.trainingCalls.length, 1)
        answerAlert(win)
    }

    function test_viewerRoundTripSubscribesOnceMore() {
        const win = open("pending")
        const listens = AlbumsFixtures.listenCalls
        const viewer = win.screen.push(plainScreen)
        tryVerify(() => viewer.isOnScreen && !viewer.navigation.busy)
        const details = viewer.navigation.get(0)
        verify(!details.viewModel.following)
        viewer.dismiss()
        tryVerify(() => details.isOnScreen && !details.navigation.busy)
        tryCompare(details.viewModel, "following", true)
        wait(50)
        compare(AlbumsFixtures.listenCalls - listens, 1)
        // Still live after the round trip.
        AlbumsFixtures.putAlbum("a1", "Rex", "trained", photos)
        tryCompare(findChild(details, "statusBadgeLabel"), "text", "Ready")
    }

    function test_supportMailNamesTheUserAndTheAlbum_data() {
        return [
            { tag: "signed in", signedIn: true, user: "u1" },
            { tag: "signed out", signedIn: false, user: "-" },
        ]
    }
    function test_supportMailNamesTheUserAndTheAlbum(data) {
        const win = open("failed")
        RecordingHub.setSignedIn(data.signedIn)
        tap(item(win, "supportLink"))
        tryVerify(() => AlbumsFixtures.openedUrls.length === 1)
        const mail = decodeURIComponent(AlbumsFixtures.openedUrls[0])
        verify(mail.startsWith("mailto:"), mail)
        verify(mail.indexOf(data.user + " for album a1") >= 0, mail)
    }

    function test_browseThemesClosesAndShowsHome() {
        const win = open("trained")
        tap(item(win, "browseThemesButton"))
        tryVerify(() => !win.cover.isPresented)
        compare(AlbumsFixtures.selectedTab, 0)
    }
}
