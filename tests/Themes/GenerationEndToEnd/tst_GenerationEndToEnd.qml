pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Core
import Brivel.Look
import Brivel.Results
import Brivel.Testing
import Brivel.GenerationEndToEndTests
import Brivel.Themes
import Brivel.UI

ScreenTestCase {
    id: root
    name: "GenerationEndToEnd"

    Component {
        id: appWindow
        AppWindow {
            alerts: ErrorQueue
            colorScheme: Look.colorScheme
            property alias cover: cover
            property alias history: history
            readonly property var generationScreen: cover.navigation ? cover.navigation.currentItem : null

            NavigationStack {
                id: history
                anchors.fill: parent
                rootComponent: Component { HistoryView {} }
            }
            FullScreenCover {
                id: cover
                content: Component { GenerationView { showCloseButton: true } }
            }
        }
    }

    function test_aRequestedGenerationReachesItsImagesAndHistory() {
        GenerationEndToEndFixtures.prepare()
        tryVerify(() => GenerationEndToEndFixtures.ready || GenerationEndToEndFixtures.failure !== "", 60000)
        compare(GenerationEndToEndFixtures.failure, "")
        GenerationEndToEndFixtures.request()
        tryVerify(() => !!GenerationEndToEndFixtures.requested || GenerationEndToEndFixtures.failure !== "", 30000)
        compare(GenerationEndToEndFixtures.failure, "")

        // The generation screen in a cover, from the hub's local pending record.
        const win = createTemporaryObject(appWindow, root)
        win.cover.present({ generation: GenerationEndToEndFixtures.requested })
        tryVerify(() => win.generationScreen && win.generationScreen.isOnScreen)
        const view = win.generationScreen
        // The first snapshot brings the theme's name and the date.
        tryCompare(findChild(view, "themeName"), "text", "Golden hour", 10000)
        tryCompare(findChild(view, "statusBadgeLabel"), "text", "Completed", 30000)
        verify(!findChild(view, "statusPanel").visible)
        verify(findChild(view, "outputImages").visible)
        const images = findChild(view, "outputGrid").images
        compare(images.length, 3)
        const grid = findChild(view, "outputGrid")
        for (let i = 0; i < images.length; ++i) {
            verify(String(images[i]).startsWith("file:"), String(images[i]))
            tryCompare(findChild(findChild(grid, "photoCell" + i), "cellImage"), "status", RemoteImageView.Ready, 10000)
        }
        windowShot(view, "generation-end-to-end")

        tap(findChild(view, "closeButton"))
        tryVerify(() => !win.cover.isPresented)

        // History lists it, with its first image as the thumbnail.
        const list = win.history.currentItem.list
        tryVerify(() => list.count === 1, 10000)
        const card = findChild(list, "generationCard_" + GenerationEndToEndFixtures.requested.id)
        verify(card)
        const thumbnail = findChild(card, "thumbnail")
        verify(thumbnail.visible)
        compare(thumbnail.source, images[0])
        tryCompare(thumbnail, "status", RemoteImageView.Ready, 10000)
        compare(findChild(card, "themeName").text, "Golden hour")
        verify(findChild(card, "secondLine").text !== "")
    }
}
