pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.AlbumCreation
import Brivel.Look
import Brivel.Testing
import Brivel.UI

TestCase {
    id: root
    name: "NoticePanelView"
    width: 390
    height: 844
    visible: true
    when: windowShown

    Component {
        id: panel
        NoticePanelView { width: 390; height: 844 * 0.4 }
    }
    /// The pictures page's way of showing the panel: a sheet of 40% of the window, no handle.
    Component {
        id: sheetWindow
        AppWindow {
            property alias sheet: sheet
            Sheet {
                id: sheet
                fraction: 0.4
                showsHandle: false
                content: Component { NoticePanelView {} }
            }
        }
    }

    function colourIs(actual, r, g, b) {
        return Math.abs(actual.r * 255 - r) < 1.5 && Math.abs(actual.g * 255 - g) < 1.5 && Math.abs(actual.b * 255 - b) < 1.5
    }

    function test_looksOfTheFlavour() {
        const view = createTemporaryObject(panel, root)
        const quovix = Look.quovix
        verify(quovix ? colourIs(view.color, 0, 0, 0) : colourIs(view.color, 40, 18, 1))
        const title = findChild(view, "title")
        compare(title.text, "Notice")
        compare(title.font.pixelSize, 31)
        compare(title.font.weight, Font.Bold)
        compare(title.color, Qt.color("white"))
        const notice = findChild(view, "notice")
        compare(notice.color, Qt.color("white"))
        compare(notice.font.pixelSize, 17)
        compare(notice.text.split("\n").length, 2)
        const button = findChild(view, "okButton")
        compare(button.text, "Ok")
        compare(button.scheme, "secondary")
        compare(button.width, 300)
        verify(quovix ? colourIs(button.fillColor, 218, 3, 71) : colourIs(button.fillColor, 252, 255, 97))
        const label = findChild(button, "label")
        verify(quovix ? colourIs(label.color, 255, 255, 255) : colourIs(label.color, 40, 18, 1))

        waitForRendering(view)
        let saved = false
        view.grabToImage(function(result) {
            saved = Fixtures.save(result.image, "NoticePanelView-" + (quovix ? "quovix" : "brivel") + ".png")
        })
        tryVerify(function() { return saved })
    }

    function test_okClosesTheSheetOnly() {
        const win = createTemporaryObject(sheetWindow, root)
        win.sheet.isPresented = true
        tryVerify(() => win.sheet.contentObject !== null && findChild(win.sheet.contentObject, "okButton").visible)
        const view = win.sheet.contentObject
        compare(view.height, Math.round(844 * 0.4))
        waitForRendering(view)
        mouseClick(findChild(view, "okButton"))
        compare(win.sheet.isPresented, false)
    }

    function test_aNarrowSheetHoldsTheButtonToItsWidth() {
        const view = createTemporaryObject(panel, root, { width: 240 })
        compare(findChild(view, "okButton").width, 240 - 32)
    }

    function test_aLongTranslationShrinksBeforeItIsCut() {
        const view = createTemporaryObject(panel, root)
        const notice = findChild(view, "notice")
        waitForRendering(view)
        compare(notice.fontInfo.pixelSize, 17)
        notice.text = new Array(40).join("A much longer translation of the notice. ")
        waitForRendering(view)
        verify(notice.fontInfo.pixelSize < 17)
        verify(notice.fontInfo.pixelSize >= Math.ceil(17 * 0.7))
        verify(notice.truncated)
    }
}
