pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Brivel.UI

// The wheel beside a screen's column: on a window wider than a phone, a step over the margins
// scrolls the screen's content as a step over the content does.
TestCase {
    id: root
    name: "MarginWheel"
    when: windowShown

    // A list filling the column.
    Component {
        id: listScreen
        AppScreen {
            title: "List"
            ListView {
                objectName: "scroller"
                anchors.fill: parent
                model: 60
                delegate: Rectangle { required property int index; width: ListView.view.width; height: 60; color: index % 2 ? "teal" : "gold" }
            }
        }
    }
    // A page inset from the column's edges under a header, as the album's details: a sideways
    // strip in the header, and a list inside the page's own scroll.
    Component {
        id: insetScreen
        AppScreen {
            title: "Inset"
            Item {
                anchors.fill: parent
                anchors.margins: 16
                Flickable {
                    objectName: "strip"
                    width: parent.width
                    height: 50
                    contentWidth: 2000
                    flickableDirection: Flickable.HorizontalFlick
                }
                Flickable {
                    id: scroll
                    objectName: "scroller"
                    y: 60
                    width: parent.width
                    height: parent.height - 60
                    contentWidth: width
                    contentHeight: 3000
                    ListView {
                        objectName: "inner"
                        width: parent.width
                        height: 400
                        model: 40
                        delegate: Item { width: 10; height: 40 }
                    }
                }
            }
        }
    }
    // Pages sliding side by side, as the new-album flow's: the page shown scrolls.
    Component {
        id: pagedScreen
        AppScreen {
            title: "Pages"
            StackView {
                id: pager
                anchors.fill: parent
                initialItem: page
            }
            Component {
                id: page
                Item {
                    Flickable {
                        objectName: "scroller"
                        anchors.fill: parent
                        contentHeight: 3000
                    }
                }
            }
        }
    }

    Component {
        id: windowWithStack
        AppWindow {
            property alias stack: stack
            NavigationStack {
                id: stack
                anchors.fill: parent
            }
        }
    }

    function openScreen(component, width, height) {
        const win = createTemporaryObject(windowWithStack, root, { width: width, height: height })
        win.stack.push(component)
        const screen = win.stack.currentItem
        tryVerify(() => screen.isOnScreen && win.stack.width === width)
        return { win: win, screen: screen }
    }

    function test_aStepBesideTheColumnScrollsTheContent_data() {
        return [
            { tag: "list, left margin", screen: listScreen, width: 1280, x: 100 },
            { tag: "list, right margin", screen: listScreen, width: 1280, x: 1200 },
            { tag: "list, window's edge", screen: listScreen, width: 1280, x: 0 },
            { tag: "inset page, margin", screen: insetScreen, width: 1280, x: 200 },
            { tag: "inset page, column's own edge", screen: insetScreen, width: 1280, x: 360 + 4 },
            { tag: "inset page on a phone, the column's edge", screen: insetScreen, width: 390, x: 4 },
            { tag: "pages, margin", screen: pagedScreen, width: 1280, x: 1100 }
        ]
    }
    function test_aStepBesideTheColumnScrollsTheContent(data) {
        const opened = openScreen(data.screen, data.width, 1000)
        const scroller = findChild(opened.screen, "scroller")
        const y = 600
        const start = scroller.contentY
        mouseWheel(opened.win.contentItem, data.x, y, 0, -120)
        tryVerify(() => scroller.contentY > start + 20, 5000, "wheel down scrolls towards the end")
        tryVerify(() => !scroller.moving)
        const down = scroller.contentY
        mouseWheel(opened.win.contentItem, data.x, y, 0, 120)
        tryVerify(() => scroller.contentY < down, 5000, "wheel up scrolls back")
        tryVerify(() => !scroller.moving)
    }

    // Beside the bar or a part that does not scroll, a step moves nothing; over the content it
    // moves it once, as before.
    function test_onlyTheContentAtThatHeightMoves() {
        const opened = openScreen(insetScreen, 1280, 1000)
        const scroller = findChild(opened.screen, "scroller")
        const strip = findChild(opened.screen, "strip")
        const inner = findChild(opened.screen, "inner")
        for (const y of [20, 130]) { // beside the bar, beside the strip
            mouseWheel(opened.win.contentItem, 100, y, 0, -120)
            wait(50)
            compare(scroller.contentY, 0, "beside y " + y)
            compare(strip.contentX, 0, "beside y " + y)
        }
        // Over the inner list, the inner list takes the step and the page stays.
        const point = inner.mapToItem(opened.win.contentItem, inner.width / 2, 100)
        mouseWheel(opened.win.contentItem, point.x, point.y, 0, -120)
        tryVerify(() => inner.contentY > 0)
        compare(scroller.contentY, 0)
    }
}
