import QtQuick
import QtTest
import Brivel.Testing
import Brivel.Tests
import Brivel.HomeTests
import Brivel.Look
import Brivel.Themes
import Brivel.UI
import Brivel.Core

ScreenTestCase {
    id: root
    name: "ThemeCardView"
    width: 390
    height: 844
    visible: true

    // A list of one theme, so the card is built from a record, as on the Home screen.
    Component {
        id: cardComponent
        ThemeCardView {
            x: 20
            y: 20
            width: 350
        }
    }
    Component {
        id: homeModel
        HomeViewMV { manager: BrivelManager }
    }

    property url firstImage
    property url secondImage

    function initTestCase() {
        firstImage = Fixtures.writePhoto(Fixtures.quadrants(600), "card-first.png")
        secondImage = Fixtures.writePhoto(Fixtures.bands(600, 600, true), "card-second.png")
    }

    property int serial: 0

    function init() { HomeFixtures.reset() }

    /// A card for the theme given by `fields` (under a fresh id), read back from the hub's
    /// featured feed.
    function card(fields) {
        fields.id = "t" + (++serial)
        fields.featured = true
        HomeFixtures.addTheme(fields)
        const vm = createTemporaryObject(homeModel, root)
        tryVerify(() => vm.themes.rowOf(fields.id) >= 0)
        return createTemporaryObject(cardComponent, root, { theme: vm.themes.record(vm.themes.rowOf(fields.id)) })
    }

    function test_texts_data() {
        return [
            { tag: "lower-case first letters", name: "dark knight", description: "noir city",
              shownName: "Dark knight", shownDescription: "Noir city" },
            { tag: "rest unchanged", name: "mIXED Case", description: "all CAPS here",
              shownName: "MIXED Case", shownDescription: "All CAPS here" },
            { tag: "empty name", name: "", description: "only a description",
              shownName: "", shownDescription: "Only a description" }
        ]
    }
    function test_texts(data) {
        const view = card({ id: "t", name: data.name, description: data.description })
        compare(findChild(view, "themeName").text, data.shownName)
        compare(findChild(view, "themeDescription").text, data.shownDescription)
    }

    function test_recordTextsShownAsWritten_data() { return markupTexts }
    function test_recordTextsShownAsWritten(data) {
        const view = card({ id: "t", name: data.text, description: data.text })
        verifyDrawnAsWritten(findChild(view, "themeName"), data.text)
        verifyDrawnAsWritten(findChild(view, "themeDescription"), data.text)
    }

    function test_layoutAndColours() {
        const view = card({ id: "t", name: "golden hour", description: "sunset portraits",
                            images: [firstImage, secondImage] })
        compare(view.height, 242 + 72)
        const image = findChild(view, "themeImage")
        compare(image.source, firstImage)
        tryCompare(image, "status", RemoteImageView.Ready)
        const row = findChild(view, "themeRow")
        compare(row.y, 242)
        compare(row.height, 72)
        compare(row.color, Look.solidCardColor)
        compare(row.color, Fixtures.flavour === "brivel" ? Qt.rgba(40 / 255, 18 / 255, 1 / 255, 1) : Qt.rgba(32 / 255, 31 / 255, 32 / 255, 1))
        compare(findChild(view, "themeName").color, Qt.color("white"))
        compare(findChild(view, "themeName").font.family, Look.font("SpaceGrotesk-Regular", 15).family)
        compare(findChild(view, "themeName").font.pixelSize, 15)
        compare(findChild(view, "themeDescription").color, Look.accentFill)
        compare(findChild(view, "themeDescription").font.pixelSize, 21)
        const disc = findChild(view, "arrowDisc")
        compare(disc.width, 48)
        compare(disc.radius, 24)
        compare(disc.color, Look.highlightColor)
        compare(disc.x + disc.width, view.width - 16)
        compare(findChild(view, "arrowIcon").color, Look.textColor)
        // The rounded corners: the image's top corners cut, its bottom corners square against the
        // row, the row's bottom corners cut.
        const shot = screenshot(view, "theme-card")
        const red = Fixtures.pixel(shot, 30, 30)
        verify(!Qt.colorEqual(Fixtures.pixel(shot, 1, 1), red), "top corner cut")
        verify(Qt.colorEqual(Fixtures.pixel(shot, 1, 240), Fixtures.pixel(shot, 30, 200)), "image square at the row")
        verify(!Qt.colorEqual(Fixtures.pixel(shot, 1, 313), row.color), "bottom corner cut")
        verify(Qt.colorEqual(Fixtures.pixel(shot, 30, 300), row.color), "row drawn")
    }

    function test_noImageKeepsTheAreaWithItsPlaceholder_data() {
        return [ { tag: "absent" }, { tag: "empty", images: [] } ]
    }
    function test_noImageKeepsTheAreaWithItsPlaceholder(data) {
        const fields = { id: "t", name: "plain", description: "no picture" }
        if (data.images !== undefined)
            fields.images = data.images
        const view = card(fields)
        const image = findChild(view, "themeImage")
        compare(String(image.source), "")
        verify(findChild(image, "remoteImagePlaceholder").visible)
        compare(findChild(view, "themeRow").y, 242)
    }

    function test_longTextsStayOnOneLine() {
        const longText = "a very long theme name that keeps going well past the width of any card on a phone"
        const view = card({ id: "t", name: longText, description: longText })
        const name = findChild(view, "themeName")
        const description = findChild(view, "themeDescription")
        verify(name.truncated && description.truncated)
        compare(name.lineCount, 1)
        const disc = findChild(view, "arrowDisc")
        verify(description.mapToItem(view, description.width, 0).x <= disc.x)
        compare(disc.x + disc.width, view.width - 16)
        compare(findChild(view, "themeRow").height, 72)
        screenshot(view, "theme-card-long")
    }
}
