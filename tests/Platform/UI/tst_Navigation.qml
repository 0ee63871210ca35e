pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtTest
import Brivel.UI

TestCase {
    id: root
    name: "Navigation"
    when: windowShown

    property var events: []
    function init() { events = [] }

    Component {
        id: page
        AppScreen {
            id: screen
            property string label
            property int appearedCount: 0
            property int disappearedCount: 0
            objectName: label
            title: label
            onAppeared: { appearedCount += 1; root.events.push(label + "+") }
            onDisappeared: { disappearedCount += 1; root.events.push(label + "-") }
            Button {
                objectName: "dismiss-" + screen.label
                text: "Dismiss"
                onClicked: screen.dismiss()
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
                rootComponent: page
                rootProperties: ({ label: "A" })
            }
        }
    }

    function makeWindow() {
        const win = createTemporaryObject(windowWithStack, root)
        verify(win)
        tryVerify(() => win.stack.currentItem !== null && win.stack.currentItem.isOnScreen)
        return win
    }

    function pushAndSettle(stack, label) {
        const screen = stack.push(page, { label: label })
        tryVerify(() => !stack.busy)
        return screen
    }

    function test_dismissFromTheMiddleRemovesItAndThoseAbove() {
        const win = makeWindow()
        const stack = win.stack
        const b = pushAndSettle(stack, "B")
        pushAndSettle(stack, "C")
        pushAndSettle(stack, "D")
        compare(stack.depth, 4)

        b.dismiss()
        b.dismiss() // a second call is harmless
        tryVerify(() => stack.depth === 1 && !stack.busy)
        compare(stack.currentItem.label, "A")
        tryCompare(stack.currentItem, "isOnScreen", true)
    }

    function test_dismissDuringATransitionWaitsForIt() {
        const win = makeWindow()
        const stack = win.stack
        const b = pushAndSettle(stack, "B")
        const c = stack.push(page, { label: "C" })
        verify(stack.busy)
        c.dismiss() // while C is still sliding in
        tryVerify(() => !stack.busy && stack.depth === 2)
        compare(stack.currentItem, b)
    }

    function test_dismissButtonPopsExactlyItsScreen() {
        const win = makeWindow()
        const stack = win.stack
        pushAndSettle(stack, "B")
        const c = pushAndSettle(stack, "C")
        mouseClick(findChild(c, "dismiss-C"))
        tryVerify(() => !stack.busy && stack.depth === 2)
        compare(stack.currentItem.label, "B")

        // The root of a window's stack has nothing to leave.
        stack.get(0).dismiss()
        wait(50)
        compare(stack.depth, 2)
    }

    function test_pressesReachNoScreenWhileTheyMove() {
        const win = makeWindow()
        const stack = win.stack
        const b = pushAndSettle(stack, "B")
        const c = stack.push(page, { label: "C" })
        verify(stack.busy)
        // B's button, still where it was as C starts to slide in over it.
        mouseClick(findChild(b, "dismiss-B"))
        tryVerify(() => !stack.busy)
        compare(stack.depth, 3)
        compare(c.x, 0)
        compare(b.visible, false)
        mouseClick(findChild(c, "dismiss-C"))
        tryVerify(() => !stack.busy && stack.depth === 2)
        compare(b.visible, true)
        compare(b.x, 0)
    }

    // A screen pushed by its file's address gets its initial values converted to its properties'
    // types: a list of strings arrives as its list of url.
    function test_pushByAddressConvertsAListOfUrl() {
        const win = makeWindow()
        const stack = win.stack
        const photos = ["file:///photos/a.png", "https://example.com/b.png"]
        const screen = stack.push(Qt.resolvedUrl("PhotoListScreen.qml"), { photos: photos })
        verify(screen)
        tryVerify(() => !stack.busy)
        compare(stack.currentItem, screen)
        compare(screen.photos.length, 2)
        compare(screen.photos[0].toString(), photos[0])
        compare(screen.photos[1].toString(), photos[1])
    }

    // The labels of the probed screens destroyed so far.
    property var destroyedScreens: []
    Component {
        id: probedPage
        AppScreen {
            id: probed
            property string label
            title: label
            Component.onDestruction: root.destroyedScreens.push(probed.label)
        }
    }

    // A popped screen is destroyed once it has slid away, and so is each screen between it and
    // the one popped to; a screen only covered by a push stays.
    function test_poppedScreensAreDestroyed() {
        destroyedScreens = []
        const destroyed = label => destroyedScreens.indexOf(label) >= 0
        const win = makeWindow()
        const stack = win.stack
        for (const label of ["B", "C", "D"]) {
            stack.push(probedPage, { label: label })
            tryVerify(() => !stack.busy)
        }
        compare(stack.depth, 4)

        stack.pop(stack.get(1))
        verify(stack.busy)
        tryVerify(() => destroyed("C") && destroyed("D"))
        verify(!stack.busy)
        compare(stack.depth, 2)
        compare(stack.currentItem.label, "B")
        verify(!destroyed("B"))

        stack.pop()
        tryVerify(() => destroyed("B"))
        compare(stack.depth, 1)
        compare(stack.currentItem.label, "A")
    }

    Component {
        id: clickCounter
        AppScreen {
            id: counterScreen
            property int clicks: 0
            title: "Counter"
            trailing: BarButton {
                objectName: "countButton"
                text: "Count"
                onClicked: counterScreen.clicks += 1
            }
        }
    }

    function test_barButtonClicksOnAPressReleasedOverItOrSpace() {
        const win = makeWindow()
        const counter = win.stack.push(clickCounter, {})
        tryVerify(() => !win.stack.busy && counter.isOnScreen)
        const button = findChild(counter, "countButton")
        verify(button.width >= 44 && button.height >= 44)
        mouseClick(button)
        compare(counter.clicks, 1)
        verify(button.activeFocus)
        keyClick(Qt.Key_Space)
        compare(counter.clicks, 2)
        // Pressed over it, released away from it: no click.
        mousePress(button)
        verify(button.down)
        mouseMove(button, button.width + 40, button.height / 2)
        mouseRelease(button, button.width + 40, button.height / 2)
        compare(counter.clicks, 2)
        button.enabled = false
        mouseClick(button)
        compare(counter.clicks, 2)
    }

    Component {
        id: barScreen
        AppScreen {
            title: "Details"
            backButtonVisible: true
            trailing: BarButton { objectName: "doneButton"; text: "Done" }
        }
    }

    function test_barShowsLargeTitleAtTheRootAndInlineAbove() {
        const win = makeWindow()
        const stack = win.stack
        const a = stack.currentItem
        verify(a.showsLargeTitle)
        compare(findChild(a, "largeTitle").text, "A")
        compare(findChild(a, "backButton"), null) // no back button unless asked
        compare(a.contentItem.y, a.safeTop + 44 + 52)

        const details = stack.push(barScreen)
        tryVerify(() => !stack.busy)
        verify(!details.showsLargeTitle)
        compare(findChild(details, "inlineTitle").text, "Details")
        verify(findChild(details, "doneButton").visible)
        compare(details.contentItem.y, 44)
        mouseClick(findChild(details, "backButton"))
        tryVerify(() => !stack.busy && stack.depth === 1)
    }

    Component {
        id: backgroundScreen
        AppScreen {
            title: "Details"
            backButtonVisible: true
            background: Rectangle { objectName: "screenBackground"; color: "teal" }
            trailing: BarButton { objectName: "doneButton"; text: "Done" }
        }
    }

    // A phone's window gives the content its whole width; a wider one keeps a phone's column in
    // its middle for the content, the large title and the bar's slots, under a background that
    // still fills the window.
    function test_contentKeepsAPhonesColumnOnAWideWindow_data() {
        return [
            { tag: "375 x 667", width: 375, height: 667, column: 375 },
            { tag: "390 x 844", width: 390, height: 844, column: 390 },
            { tag: "1280 x 1024", width: 1280, height: 1024, column: 560 }
        ]
    }
    function test_contentKeepsAPhonesColumnOnAWideWindow(data) {
        const win = createTemporaryObject(windowWithStack, root, { width: data.width, height: data.height })
        tryVerify(() => win.stack.currentItem !== null && win.stack.currentItem.isOnScreen)
        tryCompare(win.stack, "width", data.width) // once the window is shown at its size
        const left = (data.width - data.column) / 2
        const a = win.stack.currentItem
        compare(a.contentItem.mapToItem(null, 0, 0).x, left)
        compare(a.contentItem.width, data.column)
        compare(a.contentItem.height, data.height - a.safeTop - a.barHeight)
        compare(findChild(a, "largeTitle").mapToItem(null, 0, 0).x, left + 16)

        const details = win.stack.push(backgroundScreen)
        tryVerify(() => !win.stack.busy)
        const background = findChild(details, "screenBackground")
        compare(background.mapToItem(null, 0, 0), Qt.point(0, 0))
        compare([background.width, background.height], [data.width, data.height])
        compare(details.contentItem.mapToItem(null, 0, 0).x, left)
        compare(details.contentItem.width, data.column)
        const back = findChild(details, "backButton")
        compare(back.mapToItem(null, 0, 0).x, left + 8)
        const done = findChild(details, "doneButton")
        compare(done.mapToItem(null, done.width, 0).x, left + data.column - 8)
        fuzzyCompare(findChild(details, "inlineTitle").mapToItem(null, 0, 0).x
                     + findChild(details, "inlineTitle").width / 2, data.width / 2, 1)
    }

    Component {
        id: tabs
        AppWindow {
            property alias first: first
            property alias second: second
            property alias layout: layout
            StackLayout {
                id: layout
                anchors.fill: parent
                NavigationStack { id: first; rootComponent: page; rootProperties: ({ label: "Home" }) }
                NavigationStack { id: second; rootComponent: page; rootProperties: ({ label: "Albums" }) }
            }
        }
    }

    function test_lifecycleOnPushPopAndTabSwitch() {
        const win = createTemporaryObject(tabs, root)
        const home = win.first.currentItem
        const albums = win.second.currentItem
        tryCompare(home, "appearedCount", 1)
        compare(albums.appearedCount, 0)

        win.layout.currentIndex = 1
        tryCompare(albums, "appearedCount", 1)
        compare(home.disappearedCount, 1)

        win.layout.currentIndex = 0
        tryCompare(home, "appearedCount", 2)
        compare(albums.disappearedCount, 1)

        pushAndSettle(win.first, "Theme")
        win.first.pop()
        tryVerify(() => !win.first.busy)
        // Each transition fired once, in order; nothing more arrives later.
        wait(100)
        compare(events, ["Home+", "Home-", "Albums+", "Albums-", "Home+", "Home-", "Theme+", "Theme-", "Home+"])
    }

    function test_lifecycleFollowsWindowVisibility() {
        const win = makeWindow()
        const a = win.stack.currentItem
        tryCompare(a, "appearedCount", 1)
        win.visible = false
        tryCompare(a, "disappearedCount", 1)
        win.visible = true
        tryCompare(a, "appearedCount", 2)
        wait(50)
        compare(events, ["A+", "A-", "A+"])
    }

    function test_scrollToTopAnimates() {
        const flick = createTemporaryObject(flickable, root)
        flick.contentY = 500
        const animation = findChild(flick, "toTop")
        animation.start()
        verify(animation.running)
        tryCompare(flick, "contentY", 0)
    }

    Component {
        id: flickable
        Flickable {
            id: flick
            width: 100; height: 100
            contentHeight: 2000
            ScrollToTopAnimation { objectName: "toTop"; flickable: flick }
        }
    }
}
