pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Core
import Brivel.Look
import Brivel.Results
import Brivel.Testing
import Brivel.DurabilityTests
import Brivel.Themes
import Brivel.UI

ScreenTestCase {
    id: root
    name: "Durability"

    Component {
        id: albumWindow
        AppWindow {
            alerts: ErrorQueue
            colorScheme: Look.colorScheme
            property alias cover: cover
            readonly property var screen: cover.navigation ? cover.navigation.currentItem : null
            FullScreenCover {
                id: cover
                content: Component { AlbumDetailsView {} }
            }
        }
    }

    Component {
        id: generationWindow
        AppWindow {
            alerts: ErrorQueue
            colorScheme: Look.colorScheme
            property alias cover: cover
            readonly property var screen: cover.navigation ? cover.navigation.currentItem : null
            FullScreenCover {
                id: cover
                content: Component { GenerationView { showCloseButton: true } }
            }
        }
    }

    function test_jobsPendingAtTheKillEndAfterTheRestart() {
        compare(DurabilityFixtures.failure, "")
        compare(DurabilityFixtures.childEnd, "SIGKILL")
        const report = DurabilityFixtures.report

        // What the killed app had written is all there, the database sound, both jobs pending.
        const disk = DurabilityFixtures.disk
        compare(disk.integrity, "ok")
        compare(disk.trainedAlbum.status, "trained")
        compare(disk.trainedAlbum.name, "Biscuit")
        compare(disk.album.status, "pending")
        compare(disk.album.name, "Rex")
        for (const album of [disk.trainedAlbum, disk.album]) {
            compare(album.userId, report.userId)
            compare(album.urls, report.photos)
            compare(album.files, report.photos)
        }
        compare(disk.generation.status, "pending")
        compare(disk.generation.albumId, report.trainedAlbumId)
        compare(disk.generation.themeId, report.themeId)
        compare(disk.generation.userId, report.userId)

        // The restarted app, signed in as the same user, lists both as they were left.
        tryVerify(() => DurabilityFixtures.album(report.albumId) !== undefined
                  && DurabilityFixtures.generation(report.generationId) !== undefined, 30000)
        const album = DurabilityFixtures.album(report.albumId)
        const generation = DurabilityFixtures.generation(report.generationId)
        compare(album.status, "pending")
        compare(generation.status, "pending")

        const albumWin = createTemporaryObject(albumWindow, root)
        const generationWin = createTemporaryObject(generationWindow, root)
        albumWin.cover.present({ album: album })
        generationWin.cover.present({ generation: generation })
        tryVerify(() => albumWin.screen && albumWin.screen.isOnScreen && generationWin.screen
                  && generationWin.screen.isOnScreen)
        const details = albumWin.screen
        const view = generationWin.screen
        compare(findChild(details, "statusBadgeLabel").text, "In progress")
        compare(findChild(view, "statusBadgeLabel").text, "In progress")

        // The back end takes both up again and the open screens follow them to their end.
        tryCompare(findChild(details, "statusBadgeLabel"), "text", "Ready", 30000)
        compare(findChild(details, "albumName").text, "Rex")
        tryVerify(() => findChild(details, "photoGrid").images.length === report.photos, 10000)
        verify(findChild(details, "browseThemesButton").visible)
        windowShot(details, "durability-album-trained")

        tryCompare(findChild(view, "statusBadgeLabel"), "text", "Completed", 30000)
        verify(findChild(view, "outputImages").visible)
        const grid = findChild(view, "outputGrid")
        compare(grid.images.length, 2)
        for (let i = 0; i < grid.images.length; ++i)
            tryCompare(findChild(findChild(grid, "photoCell" + i), "cellImage"), "status", RemoteImageView.Ready, 10000)
        windowShot(view, "durability-generation-completed")

        // The trained album came through the restart untouched.
        const trained = DurabilityFixtures.album(report.trainedAlbumId)
        compare(trained.status, "trained")
        compare(trained.imageURLs.length, report.photos)
    }
}
