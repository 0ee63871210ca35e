import QtQuick
import QtTest
import Brivel.AlbumCreation
import Brivel.Tests

TestCase {
    id: root
    name: "NoticePanelView"
    width: 390
    height: 844
    visible: true
    when: windowShown

    /// Stands in for the sheet: counts dismissals.
    Component {
        id: sheetStandIn
        Item {
            property int dismissals: 0
            function dismiss() { dismissals += 1 }
        }
    }
    Component {
        id: panel
        NoticePanelView { width: 390; height: 844 * 0.4 }
    }

    function colourIs(actual, r, g, b) {
        return Math.abs(actual.r * 255 - r) < 1.5 && Math.abs(actual.g * 255 - g) < 1.5 && Math.abs(actual.b * 255 - b) < 1.5
    }

    function test_looksOfTheFlavour() {
        const view = createTemporaryObject(panel, root)
        const quovix = view.quovix
        verify(quovix ? colourIs(view.color, 0, 0, 0) : colourIs(view.color, 40, 18, 1))
        compare(findChild(view, "title").text, "Notice")
        compare(findChild(view, "title").font.pixelSize, 31)
        compare(findChild(view, "title").color, Qt.color("white"))
        compare(findChild(view, "notice").color, Qt.color("white"))
        compare(findChild(view, "notice").text.split("\n").length, 2)
        const button = findChild(view, "okButton")
        compare(button.text, "Ok")
        verify(button.width <= 300)
        verify(quovix ? colourIs(button.fill, 218, 3, 71) : colourIs(button.fill, 252, 255, 97))
        const label = findChild(view, "okLabel")
        verify(quovix ? colourIs(label.color, 255, 255, 255) : colourIs(label.color, 40, 18, 1))

        waitForRendering(view)
        let saved = false
        view.grabToImage(function(result) {
            saved = Fixtures.save(result.image, "NoticePanelView-" + (quovix ? "quovix" : "brivel") + ".png")
        })
        tryVerify(function() { return saved })
    }

    function test_okClosesTheSheetOnly() {
        const sheet = createTemporaryObject(sheetStandIn, root)
        const view = createTemporaryObject(panel, root, { presentation: sheet })
        mouseClick(findChild(view, "okButton"))
        compare(sheet.dismissals, 1)
        verify(view.visible)
    }

    function test_aLongTranslationShrinksBeforeItIsCut() {
        const view = createTemporaryObject(panel, root)
        const notice = findChild(view, "notice")
        waitForRendering(view)
        const roomy = notice.fontInfo.pixelSize
        compare(roomy, 17)
        notice.text = new Array(40).join("A much longer translation of the notice. ")
        waitForRendering(view)
        verify(notice.fontInfo.pixelSize < 17)
        verify(notice.fontInfo.pixelSize >= Math.ceil(17 * 0.7))
        verify(notice.truncated)
    }
}
