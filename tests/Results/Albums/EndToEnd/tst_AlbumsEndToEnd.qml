pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Core
import Brivel.Look
import Brivel.Results
import Brivel.Testing
import Brivel.AlbumsEndToEndTests
import Brivel.UI

ScreenTestCase {
    id: root
    name: "AlbumsEndToEnd"

    Component {
        id: appWindow
        AppWindow {
            alerts: ErrorQueue
            colorScheme: Look.colorScheme
            readonly property var tab: stack.currentItem
            NavigationStack {
                id: stack
                anchors.fill: parent
                rootComponent: Component {
                    AlbumsView {}
                }
            }
            NotificationBanner {
                center: AlbumsEndToEndFixtures.notificationCenter
                appName: "Albums"
                textColor: Look.textColor
                fillColor: Look.bannerFillColor
                titleFont: Look.font("SpaceGrotesk-Bold", 16)
                bodyFont: Look.font("SpaceGrotesk-Regular", 15)
                duration: 60000
            }
        }
    }

    function coverScreen(cover) { return cover.navigation ? cover.navigation.currentItem : null }
    function settled(screen) { return screen !== null && screen.isOnScreen && !screen.navigation.busy }

    /// Chooses a photo file of its own colour on the pictures page and confirms its crop.
    function addPhoto(flow, pictures, hue) {
        const before = flow.viewModel.album.count
        const url = Fixtures.writePhoto(Fixtures.filled(400, 300, Qt.hsla(hue, 0.8, 0.5, 1)), "e2e-" + hue + ".png")
        findChild(pictures, "photoPicker").choose(url)
        const crop = findChild(pictures, "cropCover")
        tryVerify(() => crop.navigation && crop.navigation.currentItem
                  && findChild(crop.navigation.currentItem, "doneButton"), 10000)
        waitForRendering(crop.navigation.currentItem)
        mouseClick(findChild(crop.navigation.currentItem, "doneButton"))
        tryVerify(() => !crop.isPresented && !findChild(crop, "coverPopup").visible)
        tryCompare(flow.viewModel.album, "count", before + 1, 15000)
        tryVerify(() => !flow.viewModel.album.importing, 10000)
    }

    function test_newAlbumTrainedWithThePushBanner() {
        tryVerify(() => AlbumsEndToEndFixtures.ready, 30000, "signed in, configured, push token recorded")
        const win = createTemporaryObject(appWindow, root)
        tryVerify(() => win.tab !== null && win.tab.isOnScreen)

        // The empty tab: create the first album.
        const empty = findChild(win.tab, "albumEmptyView")
        tryVerify(() => empty.parent.visible, 10000)
        waitForRendering(win.tab)
        tap(findChild(empty, "createFirstAlbumButton"))
        const flowCover = findChild(win.tab, "newPetCover")
        tryVerify(() => settled(coverScreen(flowCover)))
        const flow = coverScreen(flowCover)
        const pager = findChild(flow, "pager")
        tryVerify(() => pager.currentItem && findChild(pager.currentItem, "nameField"))
        findChild(pager.currentItem, "nameField").text = "Biscuit"
        tap(findChild(flow, "nextButton"))
        tryVerify(() => !pager.busy && findChild(pager.currentItem, "photoPicker") !== null)
        const pictures = pager.currentItem
        addPhoto(flow, pictures, 0.0)
        addPhoto(flow, pictures, 0.33)
        addPhoto(flow, pictures, 0.66)
        tap(findChild(flow, "doneButton"))

        // The flow closes and the new album's details open.
        tryVerify(() => !flowCover.isPresented, 30000)
        const detailsCover = findChild(win.tab, "albumDetailsCover")
        tryVerify(() => detailsCover.isPresented && settled(coverScreen(detailsCover)), 10000)
        const details = coverScreen(detailsCover)
        compare(details.viewModel.album.name, "Biscuit")
        compare(details.viewModel.album.status, "new")
        tryVerify(() => details.viewModel.images.length === 3, 15000, "the three photos")
        // The list behind shows the album too.
        tryCompare(win.tab.viewModel.albums, "count", 1)

        // Notifications first, so that the outcome reaches this device.
        tap(findChild(details, "enableNotificationsButton"))
        tryVerify(() => AlbumsEndToEndFixtures.permissionPromptShown)
        AlbumsEndToEndFixtures.answerPermissionPrompt(true)
        tryVerify(() => !findChild(details, "enableNotificationsButton").visible)

        tap(findChild(details, "trainingButton"))
        tryCompare(findChild(details, "statusBadgeLabel"), "text", "In progress")
        compare(findChild(details, "statusTitle").text, "Your album is almost album ready")
        tryCompare(findChild(details, "statusBadgeLabel"), "text", "Ready", 20000)
        compare(findChild(details, "statusTitle").text, "Congrats, you album is ready!")
        verify(findChild(details, "browseThemesButton").visible)
        tryVerify(() => AlbumsEndToEndFixtures.notificationCenter.bannerVisible, 10000, "the push banner")
        verify(AlbumsEndToEndFixtures.notificationCenter.bannerTitle !== "")
        verify(AlbumsEndToEndFixtures.events.indexOf("createNewPet") >= 0 && AlbumsEndToEndFixtures.events.indexOf("trainingRequest") >= 0)
        wait(300) // the banner fades in
        windowShot(details, "albums-end-to-end-trained")
    }
}
