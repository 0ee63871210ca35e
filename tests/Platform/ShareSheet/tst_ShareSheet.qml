pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Look
import Brivel.Testing
import Brivel.UI

ScreenTestCase {
    id: root
    name: "ShareSheet"

    Component {
        id: sheetWindow
        AppWindow {
            colorScheme: Look.colorScheme
            property alias sheet: sheet
            Sheet {
                id: sheet
                fraction: 0.42
                content: Component { ShareSheet {} }
            }
        }
    }

    // Every spinner takes the colour of the texts beside it: white on the dark sheet, black on
    // the light one.
    function test_activitySpinnersTakeTheTextColour() {
        const win = createTemporaryObject(sheetWindow, root)
        win.sheet.present({ activityItems: [Fixtures.pngData(Fixtures.filled(64, 64, "red"))] })
        tryVerify(() => win.sheet.contentObject !== null && findChild(win.sheet, "sheetPopup").opened)
        const content = win.sheet.contentObject
        const text = Look.colorScheme === "dark" ? Qt.color("white") : Qt.color("black")
        compare(content.labelColor, text)
        const types = ["saveToPhotos", "copyToPasteboard", "openInDefaultApp"]
        let spinners = 0
        for (const type of types) {
            const row = findChild(content, "shareActivity_" + type)
            if (!row)
                continue
            compare(findChild(row, "activitySpinner").palette.dark, text, type)
            ++spinners
        }
        verify(spinners > 0, "the sheet offers activities")
    }
}
