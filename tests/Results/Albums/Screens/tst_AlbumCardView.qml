pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Core
import Brivel.Look
import Brivel.Gallery
import Brivel.Results
import Brivel.Testing
import Brivel.AlbumsTests

ScreenTestCase {
    id: root
    name: "AlbumCardView"
    width: 390
    height: 844
    visible: true

    Component {
        id: cardComponent
        AlbumCardView { width: 350 }
    }
    Component {
        id: emptyComponent
        Rectangle {
            width: 390
            height: 844
            gradient: Gradient {
                GradientStop { position: 0; color: Look.backgroundTop }
                GradientStop { position: 1; color: Look.backgroundBottom }
            }
            property alias empty: emptyView
            AlbumEmptyView {
                id: emptyView
                anchors.centerIn: parent
                width: parent.width
            }
        }
    }

    function init() {
        RecordingHub.reset()
        AlbumsFixtures.reset()
    }

    /// `count` photo files, each of its own colour.
    function urls(count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push(String(Fixtures.writePhoto(Fixtures.filled(200, 200, Qt.hsla((i * 0.17 + 0.05) % 1, 0.6, 0.55, 1)),
                                                 "card-" + i + ".png")))
        return list
    }
    function card(context, album) {
        return createTemporaryObject(cardComponent, root, { context: AlbumsFixtures.viewContext(context), album: album })
    }

    function test_countAndTrailingElement_data() {
        return [
            { tag: "no photo list, details", count: -1, context: "details", text: "Loading", arrow: false },
            { tag: "no photo list, selection", count: -1, context: "selection", text: "Loading", arrow: false },
            { tag: "empty photo list", count: 0, context: "details", text: "Loading photos", arrow: false },
            { tag: "one photo, no singular", count: 1, context: "details", text: "1 photos", arrow: true },
            { tag: "eight photos", count: 8, context: "details", text: "8 photos", arrow: true },
            { tag: "photos in a selection: nothing trailing", count: 3, context: "selection", text: "3 photos", arrow: false },
        ]
    }
    function test_countAndTrailingElement(data) {
        const view = card(data.context, AlbumsFixtures.album("a1", "Rex", "new", data.count < 0 ? null : urls(data.count)))
        compare(findChild(view, "countLabel").text, data.text)
        compare(findChild(view, "arrowDisc").visible, data.arrow)
        compare(findChild(view, "spinner").visible, data.count <= 0)
        if (data.arrow) {
            compare(findChild(view, "arrowDisc").width, 48)
            compare(findChild(view, "arrowDisc").color, Look.highlightColor)
        }
        compare(view.height, 100)
    }

    function test_badge_data() {
        return [
            { tag: "new", status: "new", text: "New", failed: false },
            { tag: "pending", status: "pending", text: "Pending", failed: false },
            { tag: "trained", status: "trained", text: "Trained", failed: false },
            { tag: "failed", status: "failed", text: "Failed", failed: true },
        ]
    }
    function test_badge(data) {
        const view = card("details", AlbumsFixtures.album("a1", "Rex", data.status, urls(2)))
        const badge = findChild(view, "statusBadge")
        compare(findChild(view, "statusBadgeLabel").text, data.text)
        compare(badge.color, data.failed ? Look.failureColor : Look.cardColor)
        compare(badge.width, findChild(view, "statusBadgeLabel").implicitWidth + 16)
        compare(findChild(view, "cardBackground").color, Look.solidCardColor)
        compare(findChild(view, "nameLabel").color, Look.accentFill)
    }

    function test_nameShownAsWritten_data() { return markupTexts }
    function test_nameShownAsWritten(data) {
        const view = card("details", AlbumsFixtures.album("a1", data.text, "trained", urls(1)))
        verifyDrawnAsWritten(findChild(view, "nameLabel"), data.text)
    }

    function test_longNameKeepsTheCardShape() {
        const view = card("details", AlbumsFixtures.album("a1", "A very long album name that goes on and on and on, beyond any card", "trained", urls(4)))
        compare(view.height, 100)
        const texts = findChild(view, "texts")
        verify(texts.y >= 0 && texts.y + texts.height <= 100, "the text column stays inside the card")
        verify(texts.x + texts.width <= findChild(view, "arrowDisc").parent.x)
        compare(findChild(view, "cardBackground").radius, 20)
    }

    function test_cardsScreenshot() {
        const area = createTemporaryQmlObject('import QtQuick; import Brivel.Look; Rectangle { width: 390; height: 460; color: Look.backgroundTop }', root)
        const rows = [
            AlbumsFixtures.album("a1", "Rex", "new", null),
            AlbumsFixtures.album("a2", "Biscuit", "pending", urls(1)),
            AlbumsFixtures.album("a3", "Luna", "trained", urls(8)),
            AlbumsFixtures.album("a4", "Milo", "failed", urls(3)),
        ]
        for (let i = 0; i < rows.length; ++i)
            cardComponent.createObject(area, { x: 20, y: 20 + i * 110, album: rows[i], context: AlbumsFixtures.viewContext(i === 3 ? "selection" : "details") })
        area.Window.window.update() // a frame to wait for
        screenshot(area, "album-cards")
    }

    function test_emptyStateButtonLogsAndAsks() {
        const page = createTemporaryObject(emptyComponent, root)
        const spy = createTemporaryQmlObject('import QtTest; SignalSpy { signalName: "createRequested" }', root)
        spy.target = page.empty
        const picture = findChild(page.empty, "emptyPicture")
        verify(String(picture.source).indexOf(Fixtures.flavour === "brivel" ? "/pet" : "/hero") >= 0)
        compare(findChild(page.empty, "emptyTitle").text, "Your album's list is empty")
        tap(findChild(page.empty, "createFirstAlbumButton"))
        compare(spy.count, 1)
        compare(AlbumsFixtures.events, ["createNewPet"])
        page.Window.window.update()
        screenshot(page, "album-empty-state")
    }

    // The process panel keeps the standard inset on all four edges, below the create button's own.
    function test_emptyStateProcessPanelInsets() {
        const page = createTemporaryObject(emptyComponent, root)
        const empty = page.empty
        const panel = findChild(empty, "processPanel")
        const button = findChild(empty, "createFirstAlbumButton")
        const top = panel.mapToItem(empty, 0, 0)
        compare(top.x, 16)
        compare(empty.width - (top.x + panel.width), 16)
        compare(empty.height - (top.y + panel.height), 16)
        // The button's inset, the default spacing between the blocks, the panel's inset.
        compare(top.y - button.mapToItem(empty, 0, button.height).y, 16 + 8 + 16)
    }
}
