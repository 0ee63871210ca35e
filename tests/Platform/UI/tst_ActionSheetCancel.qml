pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.UI

// An action sheet's Cancel card hides what lies below it, in either colour scheme.
TestCase {
    id: root
    name: "ActionSheetCancel"
    when: windowShown

    Component {
        id: sheetWindow
        AppWindow {
            property alias dialog: dialog
            color: "black"
            // Stripes of white under the sheet, where a page's button would be.
            Repeater {
                model: 20
                Rectangle {
                    required property int index
                    y: parent.height - 200 + index * 10
                    width: parent.width
                    height: 5
                    color: "white"
                }
            }
            ConfirmationDialog {
                id: dialog
                title: "Options"
                buttons: [{ text: "Delete picture", role: "destructive" }]
            }
        }
    }

    function test_theCancelCardIsOpaque_data() {
        return [ { tag: "dark", scheme: "dark" }, { tag: "light", scheme: "light" } ]
    }
    function test_theCancelCardIsOpaque(data) {
        const win = createTemporaryObject(sheetWindow, root, { colorScheme: data.scheme })
        win.dialog.isPresented = true
        const host = () => win.presentationContext.alertHost
        tryVerify(() => host() && findChild(host(), "alertPopup").opened)
        const popup = findChild(host(), "alertPopup")
        tryCompare(popup, "opacity", 1)
        const cancel = findChild(popup.contentItem, "actionSheetCancel")
        const card = cancel.parent
        compare(card.color.a, 1, "the card's fill lets nothing through")
        // Drawn: a column of the card beside its text reads the same over white and over black.
        waitForRendering(win.contentItem)
        const shot = grabImage(win.contentItem)
        const x = Math.round(card.mapToItem(win.contentItem, 12, 0).x)
        const top = Math.round(card.mapToItem(win.contentItem, 0, 0).y)
        const first = shot.pixel(x, top + 10)
        for (let y = top + 10; y < top + card.height - 10; ++y)
            verify(Qt.colorEqual(shot.pixel(x, y), first), "the same fill at y " + y + ": " + shot.pixel(x, y) + " and " + first)
    }
}
