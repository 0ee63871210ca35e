pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.App
import Brivel.Core
import Brivel.Results
import Brivel.Testing
import Brivel.RoadTests
import Brivel.UI

/// The first launch on an empty data folder: onboarding, a new album trained, a generation of a
/// theme from it followed to its images, one shared to the photo library, and History.
RoadTestCase {
    id: root
    name: "Road"

    /// Chooses `url` in the picker and confirms its crop; the album has one photo more.
    function addPhoto(flow, pictures, url) {
        const before = flow.viewModel.album.count
        findChild(pictures, "photoPicker").choose(url)
        const crop = findChild(pictures, "cropCover")
        tryVerify(() => crop.navigation && crop.navigation.currentItem
                  && findChild(crop.navigation.currentItem, "doneButton")
                  && findChild(crop.navigation.currentItem, "doneButton").enabled, 20000, "the crop screen")
        waitForRendering(crop.navigation.currentItem)
        tap(findChild(crop.navigation.currentItem, "doneButton"))
        tryVerify(() => !crop.isPresented && !findChild(crop, "coverPopup").visible, 10000)
        tryCompare(flow.viewModel.album, "count", before + 1, 20000)
        tryVerify(() => !flow.viewModel.album.importing, 20000)
    }
    function photo(hue, name) {
        return Fixtures.writePhoto(Fixtures.filled(400, 300, Qt.hsla(hue, 0.8, 0.5, 1)), name)
    }
    function tooSimilar(pictures, index) {
        return findChild(findChild(findChild(pictures, "photoGrid"), "photoCell" + index), "tooSimilarBadge").visible
    }

    function test_theRoadOfOneAlbum() {
        compare(RoadFixtures.launchNumber, 1)
        const win = launch()
        const main = mainView(win)
        const center = RoadFixtures.app.notificationCenter

        // First launch: onboarding over Home, then the system's tracking prompt and the rating.
        tryVerify(() => main.homeScreen.onboarding && main.homeScreen.onboarding.showing
                  && settled(coverScreen(main.homeScreen.onboarding)), 20000, "onboarding")
        const onboarding = main.homeScreen.onboarding
        const welcome = coverScreen(onboarding)
        compare(findChild(welcome, "welcomeTitle").text, "Welcome")
        shot(win, "onboarding")
        tap(findChild(welcome, "continueButton"))
        tryVerify(() => !onboarding.isPresented, 10000)
        tryVerify(() => alertPopup(win) && alertPopup(win).opened && alertHost(win).shown.title.startsWith("Allow"), 10000,
                  "the tracking prompt")
        answerAlert(win, "alertButton1")
        // The rating prompt is a popup of the window's overlay.
        tryVerify(() => RoadFixtures.app.storeReview.promptVisible && findChild(win.contentItem, "notNowButton"), 10000,
                  "the rating prompt")
        tap(findChild(win.contentItem, "notNowButton"))
        tryVerify(() => !RoadFixtures.app.storeReview.promptVisible)

        // Albums: the empty tab, then a new album of five photos, the last a copy of the first.
        tap(findChild(main, "tabButton2"))
        tryVerify(() => main.albumsScreen && main.albumsScreen.isOnScreen
                  && findChild(main.albumsScreen, "albumEmptyView").parent.visible, 20000, "the empty Albums tab")
        const albums = main.albumsScreen
        shot(win, "albums-empty")
        tap(findChild(albums, "createFirstAlbumButton"))
        const flowCover = findChild(albums, "newPetCover")
        tryVerify(() => settled(coverScreen(flowCover)), 10000)
        const flow = coverScreen(flowCover)
        const pager = findChild(flow, "pager")
        tryVerify(() => pager.currentItem && findChild(pager.currentItem, "nameField"))
        findChild(pager.currentItem, "nameField").text = "Biscuit"
        tap(findChild(flow, "nextButton"))
        tryVerify(() => !pager.busy && findChild(pager.currentItem, "photoPicker") !== null, 10000)
        const pictures = pager.currentItem
        const first = photo(0.0, "road-first.png")
        addPhoto(flow, pictures, first)
        addPhoto(flow, pictures, photo(0.2, "road-2.png"))
        addPhoto(flow, pictures, photo(0.4, "road-3.png"))
        addPhoto(flow, pictures, photo(0.6, "road-4.png"))
        addPhoto(flow, pictures, photo(0.0, "road-first-copy.png"))
        for (let i = 0; i < 4; ++i)
            verify(!tooSimilar(pictures, i), "photo " + i + " is not marked")
        verify(tooSimilar(pictures, 4), "the copy is marked")
        compare(findChild(findChild(findChild(pictures, "photoGrid"), "photoCell4"), "tooSimilarBadge").children[0].text,
                "Too similar")
        shot(win, "new-album")
        tap(findChild(flow, "doneButton"))

        // The flow closes onto the new album's details; training runs to "Ready" with a banner.
        tryVerify(() => !flowCover.isPresented, 30000, "the album is written and uploaded")
        const detailsCover = findChild(albums, "albumDetailsCover")
        tryVerify(() => detailsCover.isPresented && settled(coverScreen(detailsCover)), 10000)
        const details = coverScreen(detailsCover)
        compare(findChild(details, "albumName").text, "Biscuit")
        tryVerify(() => details.viewModel.images.length === 5, 20000, "the five photos")
        tap(findChild(details, "enableNotificationsButton"))
        tryVerify(() => alertPopup(win) && alertPopup(win).opened && alertHost(win).shown.title.indexOf("Notifications") >= 0, 10000,
                  "the notification prompt")
        answerAlert(win, "alertButton1")
        tryVerify(() => !findChild(details, "enableNotificationsButton").visible, 10000)
        tap(findChild(details, "trainingButton"))
        tryCompare(findChild(details, "statusBadgeLabel"), "text", "In progress", 10000)
        tryCompare(findChild(details, "statusBadgeLabel"), "text", "Ready", 30000)
        compare(findChild(details, "statusTitle").text, "Congrats, you album is ready!")
        tryVerify(() => center.bannerVisible, 20000, "the training banner")
        verify(center.bannerTitle !== "")
        wait(300) // the banner fades in
        shot(win, "trained")
        waitForBannerGone(center)

        // Home: a theme, "Use this theme", the trained album, the generation to "Completed".
        tap(findChild(details, "browseThemesButton"))
        tryVerify(() => !detailsCover.isPresented && !findChild(detailsCover, "coverPopup").visible, 10000)
        tryVerify(() => main.homeScreen.visible && main.homeScreen.isOnScreen, 10000, "Home is selected")
        const home = main.homeScreen
        const homeStack = findChild(main, "homeStack")
        compare(homeStack.depth, 1, "Home shows its themes, nothing opened by the taps elsewhere")
        tryVerify(() => findChild(home, "themeList") && findChild(home, "themeList").count > 0, 30000, "the catalogue")
        const list = findChild(home, "themeList")
        const cell = firstThemeCell(list)
        const themeName = findChild(cell, "themeName").text
        verify(themeName !== "")
        shot(win, "home")
        tap(cell)
        tryVerify(() => homeStack.depth === 2 && !homeStack.busy, 10000, "the theme's details")
        const themeDetail = homeStack.currentItem
        compare(themeDetail.objectName, "themeDetailView")
        shot(win, "theme")
        const useTheme = findChild(themeDetail, "useThemeButton")
        compare(useTheme.text, "Use this theme")
        tap(useTheme)
        tryVerify(() => homeStack.depth === 3 && !homeStack.busy, 10000, "the album selection")
        const selection = homeStack.currentItem
        const row = findChild(selection, "albumRow0")
        tryVerify(() => row !== null && findChild(row, "nameLabel") && findChild(row, "nameLabel").text === "Biscuit",
                  10000)
        shot(win, "select-album")
        tap(findChild(row, "albumTap"))
        const generationCover = findChild(selection, "generationCover")
        tryVerify(() => generationCover.isPresented && settled(coverScreen(generationCover)), 20000,
                  "the generation screen")
        const generation = coverScreen(generationCover)
        tryCompare(findChild(generation, "themeName"), "text", themeName, 20000)
        tryCompare(findChild(generation, "statusBadgeLabel"), "text", "Completed", 60000)
        const grid = findChild(generation, "outputGrid")
        tryVerify(() => grid.images.length === 3, 10000)
        for (let i = 0; i < 3; ++i)
            tryCompare(findChild(findChild(grid, "photoCell" + i), "cellImage"), "status", RemoteImageView.Ready, 20000)
        waitForBannerGone(center)
        shot(win, "generation")

        // The viewer, and its share sheet saving a PNG to the photo library.
        tap(findChild(grid, "photoCell0"))
        const navigation = generationCover.navigation
        tryVerify(() => navigation.depth === 2 && !navigation.busy, 10000, "the viewer")
        const viewer = navigation.currentItem
        tryCompare(findChild(viewer, "largeImage"), "status", RemoteImageView.Ready, 20000)
        const buttons = findChild(viewer, "shareButtons")
        tryVerify(() => buttons.enabled && findChild(buttons, "shareSheetButton").enabled, 20000,
                  "the share image is ready")
        shot(win, "viewer")
        tap(findChild(buttons, "shareSheetButton"))
        const sheet = findChild(buttons, "shareSheet")
        tryVerify(() => sheet.contentObject !== null && findChild(sheet, "sheetPopup").opened, 10000, "the sheet")
        const save = findChild(sheet.contentObject, "shareActivity_saveToPhotos")
        compare(save.text, "Save Image")
        shot(win, "share-sheet")
        compare(RoadFixtures.savedPhotos.length, 0)
        tap(save)
        tryVerify(() => !sheet.isPresented && !findChild(sheet, "sheetPopup").visible, 20000, "the sheet closes once saved")
        const saved = RoadFixtures.savedPhotos
        compare(saved.length, 1)
        verify(saved[0].name.endsWith(".png"), saved[0].name)
        verify(saved[0].size.width >= 1024 && saved[0].size.width === saved[0].size.height, String(saved[0].size))

        // Back out of the viewer and the generation screen; History lists the generation.
        tap(findChild(viewer, "backButton"))
        tryVerify(() => navigation.depth === 1 && !navigation.busy, 10000)
        // Held before the close: the album selection that holds the cover may be gone before its
        // popup has slid away.
        const generationPopup = findChild(generationCover, "coverPopup")
        tap(findChild(generation, "closeButton"))
        tryVerify(() => !generationCover.isPresented && !generationPopup.visible, 10000)
        // The close goes back through the album selection and the theme: Home shows its list.
        tryVerify(() => homeStack.depth === 1 && !homeStack.busy, 10000, "Home back on its list")
        verify(homeStack.currentItem === home && home.isOnScreen)
        verify(findChild(home, "themeList").visible)
        tap(findChild(main, "tabButton1"))
        tryVerify(() => main.historyScreen && main.historyScreen.visible && main.historyScreen.isOnScreen, 10000)
        const history = main.historyScreen
        const historyList = history.list
        tryCompare(historyList, "count", 1, 20000)
        const card = firstChildNamed(historyList, "generationCard_")
        verify(card !== null, "a generation card")
        compare(findChild(card, "themeName").text, themeName)
        tryCompare(findChild(card, "thumbnail"), "status", RemoteImageView.Ready, 20000)
        shot(win, "history")

        // One listener per feed: themes, collections, generations and albums.
        tryVerify(() => RoadFixtures.listenerCount === 4, 10000, "listeners: " + RoadFixtures.listenerCount)
    }
}
