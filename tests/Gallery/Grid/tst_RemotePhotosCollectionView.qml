pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Core
import Brivel.Look
import Brivel.Gallery
import Brivel.Testing
import Brivel.ViewerTests
import Brivel.UI

ScreenTestCase {
    id: root
    name: "RemotePhotosCollectionView"

    // A tab's page that scrolls: a header of `headerHeight`, then the grid, then a footer.
    Component {
        id: pageWindow
        AppWindow {
            id: win
            colorScheme: Look.colorScheme
            alerts: ErrorQueue
            property var images: []
            property bool shareActivated: false
            property real headerHeight: 120
            readonly property alias stack: stackView
            readonly property var page: stackView.depth > 0 ? stackView.get(0) : null

            NavigationStack {
                id: stackView
                anchors.fill: parent
                rootComponent: Component {
                    AppScreen {
                        id: screen
                        title: "Photos"
                        background: AppBackground {}
                        readonly property alias grid: grid
                        readonly property alias scroll: scroll

                        Flickable {
                            id: scroll
                            anchors.fill: parent
                            contentHeight: column.height
                            Column {
                                id: column
                                width: scroll.width
                                Item { width: 1; height: win.headerHeight }
                                RemotePhotosCollectionView {
                                    id: grid
                                    objectName: "grid"
                                    x: 16
                                    width: column.width - 32
                                    screen: screen
                                    images: win.images
                                    shareActivated: win.shareActivated
                                }
                                Item { width: 1; height: 200 }
                            }
                        }
                    }
                }
            }
        }
    }

    // The same grid inside a full-screen cover over a tab's stack.
    Component {
        id: coverWindow
        AppWindow {
            id: win
            colorScheme: Look.colorScheme
            property var images: []
            readonly property alias tabStack: tabStack
            readonly property alias cover: cover
            NavigationStack {
                id: tabStack
                anchors.fill: parent
                rootComponent: Component { AppScreen { title: "Tab" } }
            }
            FullScreenCover {
                id: cover
                content: Component {
                    AppScreen {
                        id: coverScreen
                        title: "Details"
                        RemotePhotosCollectionView {
                            objectName: "grid"
                            width: parent.width
                            screen: coverScreen
                            images: win.images
                        }
                    }
                }
            }
        }
    }

    function init() {
        ViewerFixtures.sharing.reset()
    }

    function colours(count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push(ViewerFixtures.images.serve(Qt.hsla((i * 0.17) % 1, 0.7, 0.5, 1)))
        return list
    }

    function openPage(images, headerHeight) {
        const win = createTemporaryObject(pageWindow, root, { images: images,
                                                            headerHeight: headerHeight === undefined ? 120 : headerHeight })
        tryVerify(() => win.page !== null && win.page.grid !== undefined && win.page.grid.width > 0 && win.page.isOnScreen)
        return win
    }
    function cell(grid, index) { return findChild(grid, "photoCell" + index) }
    function cellSource(grid, index) { return String(findChild(cell(grid, index), "cellImage").source) }

    function test_layout_data() {
        return [
            { tag: "no images: the card's margin alone", count: 0, rows: 0 },
            { tag: "one image", count: 1, rows: 1 },
            { tag: "an odd count leaves the last row half full", count: 5, rows: 3 },
        ]
    }
    function test_layout(data) {
        const win = openPage(colours(data.count))
        const grid = win.page.grid
        // 358 points wide: two columns of (358 - 2 * 16 - 8) / 2 = 159.
        compare(grid.width, 358)
        compare(grid.cellSide, 159)
        compare(grid.height, data.rows === 0 ? 32 : 32 + data.rows * 159 + (data.rows - 1) * 8)
        verify(findChild(grid, "gridBackground").visible)
        compare(findChild(grid, "gridBackground").radius, 20)
        for (let i = 0; i < data.count; ++i) {
            const c = cell(grid, i)
            compare(c.width, 159)
            compare(c.height, 159)
            compare(c.x, i % 2 === 0 ? 16 : 16 + 159 + 8)
            compare(c.y, 16 + Math.floor(i / 2) * (159 + 8))
        }
        verify(cell(grid, data.count) === null)
        // The page's scroll, not the grid, holds the content's height.
        compare(win.page.scroll.contentHeight, 120 + grid.height + 200)
    }

    function test_narrowColumnsKeepTheirMinimum() {
        const win = openPage(colours(2))
        win.page.grid.width = 40
        compare(win.page.grid.cellSide, 10)
        compare(cell(win.page.grid, 1).width, 10)
    }

    function test_cellsLoadAsTheyScrollIntoView() {
        // 14 images, 7 rows of 167 points: the lower rows lie a screen or more below the top.
        const images = colours(14)
        const win = openPage(images, 0)
        const grid = win.page.grid
        tryVerify(() => cellSource(grid, 0) === String(images[0]))
        compare(cellSource(grid, 13), "")
        win.page.scroll.contentY = win.page.scroll.contentHeight - win.page.scroll.height
        tryVerify(() => cellSource(grid, 13) === String(images[13]))
        // What loaded stays loaded.
        win.page.scroll.contentY = 0
        compare(cellSource(grid, 13), String(images[13]))
        tryVerify(() => findChild(cell(grid, 0), "cellImage").status === RemoteImageView.Ready)
    }

    function test_tapOpensTheViewerOnThatImage_data() {
        return [
            { tag: "sharing off (album details, theme details)", share: false },
            { tag: "sharing on (generation)", share: true },
        ]
    }
    function test_tapOpensTheViewerOnThatImage(data) {
        const images = colours(3)
        const win = openPage(images)
        win.shareActivated = data.share
        tap(cell(win.page.grid, 2))
        tryCompare(win.stack, "depth", 2)
        tryVerify(() => !win.stack.busy)
        const viewer = win.stack.currentItem
        compare(viewer.images.length, 3)
        compare(String(viewer.selectedImage), String(images[2]))
        compare(viewer.shareActivated, data.share)
        compare(String(findChild(viewer, "largeImage").source), String(images[2]))
        let outlined = 0
        for (let i = 0; i < 3; ++i)
            outlined += findChild(findChild(viewer, "thumbnail" + i), "thumbnailOutline").visible ? 1 : 0
        compare(outlined, 1)
        verify(findChild(findChild(viewer, "thumbnail2"), "thumbnailOutline").visible)

        // The arrow takes the user back to the grid.
        tap(findChild(viewer, "backButton"))
        tryCompare(win.stack, "depth", 1)
    }

    function test_insideACoverTheViewerGoesOnTheCoversStack() {
        const win = createTemporaryObject(coverWindow, root, { images: colours(2) })
        win.cover.isPresented = true
        tryVerify(() => win.cover.navigation && win.cover.navigation.currentItem
                  && findChild(win.cover.navigation.currentItem, "photoCell1"))
        const coverStack = win.cover.navigation
        waitForRendering(coverStack.currentItem)
        tap(findChild(coverStack.currentItem, "photoCell1"))
        tryCompare(coverStack, "depth", 2)
        compare(win.tabStack.depth, 1)
    }

    function test_screenshot() {
        const win = openPage(colours(5), 16)
        const grid = win.page.grid
        tryVerify(() => findChild(cell(grid, 4), "cellImage").status === RemoteImageView.Ready)
        windowShot(win.page, "image-grid")
    }
}
