pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Testing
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

    function rgb(r, g, b) { return Qt.rgba(r / 255, g / 255, b / 255, 1) }

    function test_layoutAndColours() {
        const view = card({ id: "t", name: "golden hour", description: "sunset portraits",
                            images: [firstImage, secondImage] })
        const brivel = Fixtures.flavour === "brivel"
        compare(view.height, 242 + 72)
        const image = findChild(view, "themeImage")
        compare(image.source, firstImage)
        tryCompare(image, "status", RemoteImageView.Ready)
        const row = findChild(view, "themeRow")
        compare(row.y, 242)
        compare(row.height, 72)
        compare(row.color, brivel ? rgb(40, 18, 1) : rgb(32, 31, 32))
        const name = findChild(view, "themeName")
        const description = findChild(view, "themeDescription")
        compare(name.color, rgb(255, 255, 255))
        compare(description.color, brivel ? rgb(255, 156, 83) : rgb(218, 3, 71))
        compare([name.font.pixelSize, name.font.weight], [15, Font.Normal])
        compare([description.font.pixelSize, description.font.weight], [21, Font.Bold])
        // The faces are embedded by the set-up; without them the default sans font stands in.
        if (Look.fontFamily === "Space Grotesk")
            compare([name.font.family, description.font.family], ["Space Grotesk", "Space Grotesk"])
        // The two lines at the default spacing, the block centred in the row.
        compare(description.mapToItem(row, 0, 0).y - name.mapToItem(row, 0, name.height).y, 8)
        const top = name.mapToItem(row, 0, 0).y
        fuzzyCompare(top, 72 - description.mapToItem(row, 0, description.height).y, 1)
        const disc = findChild(view, "arrowDisc")
        compare(disc.width, 48)
        compare(disc.radius, 24)
        compare(disc.color, brivel ? rgb(252, 255, 97) : rgb(218, 3, 71))
        compare(disc.x + disc.width, view.width - 16)
        // The arrow takes the foreground colour of the Home screen.
        compare(findChild(view, "arrowIcon").color, brivel ? rgb(40, 18, 1) : rgb(255, 255, 255))
        // The rounded corners: the image's top corners cut, its bottom corners square against the
        // row, the row's bottom corners cut.
        const shot = screenshot(view, "theme-card")
        const red = Fixtures.pixel(shot, 30, 30)
        verify(!Qt.colorEqual(Fixtures.pixel(shot, 1, 1), red), "top corner cut")
        verify(Qt.colorEqual(Fixtures.pixel(shot, 1, 240), Fixtures.pixel(shot, 30, 200)), "image square at the row")
        verify(!Qt.colorEqual(Fixtures.pixel(shot, 1, 313), row.color), "bottom corner cut")
        verify(Qt.colorEqual(Fixtures.pixel(shot, 30, 300), row.color), "row drawn")
    }

    // The picture is 242 high on every phone; only a desktop window's wider column lets it grow.
    // Rows: Home's card on a window that wide (20 points of list margin on either side, in a
    // column of at most 560).
    function test_pictureHeightByWidth_data() {
        return [
            { tag: "375 wide", card: 335, image: 242 },
            { tag: "393 wide", card: 353, image: 242 },
            { tag: "430 wide", card: 390, image: 242 },
            { tag: "1280 wide", card: 520, image: 323 }
        ]
    }
    function test_pictureHeightByWidth(data) {
        const view = card({ id: "t", name: "golden hour", description: "sunset portraits", images: [firstImage] })
        view.width = data.card
        compare(findChild(view, "themeRow").y, data.image)
        compare(view.height, data.image + 72)
        compare(findChild(view, "themeImage").parent.height, data.image)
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
