pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.UI
import Brivel.Look

/// The keys as on a desktop, over every kind of control and of presented thing: Tab reaches a
/// control and shows its ring, Return and Enter press it, Escape closes what is on top as its
/// close button would and goes back on a pushed screen, Alt+Left goes back; no key chooses a
/// sheet's action unasked.
TestCase {
    id: root
    name: "DesktopKeys"
    when: windowShown

    /// How long a wait may take on a busy machine, in ms.
    readonly property int patience: 20000

    Component {
        id: pageWindow
        AppWindow {
            id: win
            property var log: []
            property alias stack: stack
            property alias cover: cover
            property alias sheet: sheet
            property alias inform: inform
            property alias options: options
            property alias menu: menu

            function note(entry) { log = log.concat([entry]) }

            NavigationStack {
                id: stack
                anchors.fill: parent
                focus: true
                rootComponent: Component {
                    AppScreen {
                        title: "Controls"
                        trailing: CloseBarButton { objectName: "barButton"; onClicked: win.note("barButton") }
                        Column {
                            spacing: 12
                            PrimaryButton { objectName: "primaryButton"; text: "Primary"; onClicked: win.note("primaryButton") }
                            LinkButton { objectName: "linkButton"; text: "Link"; onClicked: win.note("linkButton") }
                            GrowingSquareButton { objectName: "squareButton"; image: "snapchat"; onClicked: win.note("squareButton") }
                            // A card of the screens' own: an item that clicks and that Tab reaches.
                            Rectangle {
                                id: card
                                objectName: "card"
                                width: 200
                                height: 60
                                activeFocusOnTab: true
                                signal clicked()
                                onClicked: win.note("card")
                                FocusRing { target: card; anchors.fill: parent; border.color: "red" }
                                TapHandler { onTapped: card.clicked() }
                            }
                        }
                    }
                }
            }
            Component {
                id: pushed
                AppScreen {
                    id: pushedScreen
                    title: "Pushed"
                    leading: BackBarButton { onClicked: { win.note("back"); pushedScreen.dismiss() } }
                }
            }
            Component {
                id: pushedBare
                AppScreen { title: "Pushed, no bar button" }
            }
            function push(bare) { return (stack.currentItem as AppScreen).push(bare ? pushedBare : pushed) }

            FullScreenCover {
                id: cover
                content: Component {
                    AppScreen {
                        id: coverScreen
                        title: "Cover"
                        trailing: CloseBarButton { onClicked: { win.note("cover closed"); coverScreen.dismiss() } }
                    }
                }
            }
            Sheet {
                id: sheet
                content: Component { AppScreen { title: "Sheet" } }
                onDismissed: win.note("sheet closed")
            }
            Alert {
                id: inform
                title: "Missing album name"
                buttons: ["Ok, I will write a name"]
                onTriggered: (index) => win.note("inform:" + index)
            }
            ConfirmationDialog {
                id: options
                title: "Options"
                buttons: [{ text: "Delete picture" }]
                onTriggered: (index) => win.note("options:" + index)
                onClosed: win.note("options closed")
            }
            ConfirmationDialog {
                id: menu
                title: "Menu"
                showsCancel: false
                buttons: [{ text: "Contact us" }, { text: "Rate us" }]
                onTriggered: (index) => win.note("menu:" + index)
                onClosed: win.note("menu closed")
            }
        }
    }

    function openWindow() {
        const win = createTemporaryObject(pageWindow, root)
        tryVerify(() => win.presentationContext !== null && win.stack.currentItem !== null, root.patience)
        win.requestActivate()
        tryVerify(() => win.active, root.patience)
        return win
    }
    function focusName(win) {
        const item = win.activeFocusItem
        return item && item.objectName ? item.objectName : String(item)
    }
    // Tab until `name` has the keys.
    function tabTo(win, name) {
        for (let i = 0; i < 12 && focusName(win) !== name; ++i)
            keyClick(Qt.Key_Tab)
        compare(focusName(win), name, "Tab reaches " + name)
    }
    function ringOf(item) {
        const ring = findChild(item, "focusRing")
        verify(ring, "a ring on " + item.objectName)
        return ring
    }
    function alertPopup(win) {
        const host = win.presentationContext.alertHost
        return host ? findChild(host, "alertPopup") : null
    }

    function test_controls_data() {
        return [
            { tag: "primary button", name: "primaryButton" },
            { tag: "link button", name: "linkButton" },
            { tag: "square button", name: "squareButton" },
            { tag: "bar button", name: "barButton" },
            { tag: "card", name: "card" },
        ]
    }
    // Tab shows the ring, Return and Enter press the control (Space as before), a press of the
    // pointer hides the ring again.
    function test_controls(data) {
        const win = openWindow()
        tabTo(win, data.name)
        const item = win.activeFocusItem
        verify(ringOf(item).visible, "the ring shows after Tab")
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Enter)
        keyClick(Qt.Key_Space)
        compare(win.log, [data.name, data.name, data.name])
        mouseClick(win.contentItem, win.width - 5, win.height - 5)
        verify(!ringOf(item).visible, "a press hides the ring")
    }

    function test_presented_data() {
        return [
            { tag: "cover: Escape, as its close button", present: "cover", keys: [[Qt.Key_Escape]], log: ["cover closed"] },
            { tag: "sheet: Escape", present: "sheet", keys: [[Qt.Key_Escape]], log: ["sheet closed"] },
            { tag: "pushed screen: Escape, as its back button", present: "pushed", keys: [[Qt.Key_Escape]], log: ["back"] },
            { tag: "pushed screen: Alt+Left", present: "pushed", keys: [[Qt.Key_Left, Qt.AltModifier]], log: ["back"] },
            { tag: "pushed screen without bar buttons: Escape", present: "pushedBare", keys: [[Qt.Key_Escape]], log: [] },
            { tag: "one-button alert: Tab shows the ring, Return", present: "inform", ring: "alertButton0",
              keys: [[Qt.Key_Tab], [Qt.Key_Return]], log: ["inform:0"] },
            { tag: "delete sheet: the keys on Cancel, Return keeps", present: "options", focus: "actionSheetCancel",
              keys: [[Qt.Key_Return]], log: ["options closed"] },
            { tag: "delete sheet: Tab to the action, Return", present: "options", focus: "actionSheetCancel", ring: "actionSheetButton0",
              keys: [[Qt.Key_Tab], [Qt.Key_Return]], log: ["options:0", "options closed"] },
            { tag: "menu without Cancel: Escape", present: "menu", keys: [[Qt.Key_Escape]], log: ["menu closed"] },
        ]
    }
    function test_presented(data) {
        const win = openWindow()
        let gone
        switch (data.present) {
        case "cover":
            win.cover.isPresented = true
            tryVerify(() => win.cover.navigation && win.cover.navigation.currentItem
                      && win.cover.navigation.currentItem.isOnScreen, root.patience)
            gone = () => !win.cover.isPresented && !win.cover.showing
            break
        case "sheet":
            win.sheet.isPresented = true
            tryVerify(() => findChild(win.sheet, "sheetPopup").opened, root.patience)
            gone = () => !win.sheet.isPresented
            break
        case "pushed":
        case "pushedBare": {
            const screen = win.push(data.present === "pushedBare")
            tryVerify(() => !win.stack.busy && screen.isOnScreen, root.patience)
            gone = () => win.stack.depth === 1 && !win.stack.busy
            break
        }
        default:
            win[data.present].isPresented = true
            tryVerify(() => alertPopup(win) && alertPopup(win).opened, root.patience)
            gone = () => !alertPopup(win).visible
        }
        if (data.focus)
            tryCompare(win.activeFocusItem, "objectName", data.focus, root.patience, "the keys start there")
        for (const [key, modifiers] of data.keys) {
            if (key === Qt.Key_Return && data.ring) {
                compare(focusName(win), data.ring)
                verify(ringOf(win.activeFocusItem).visible, "the ring shows")
            }
            keyClick(key, modifiers === undefined ? Qt.NoModifier : modifiers)
        }
        tryVerify(gone, root.patience, "closed or gone back")
        compare(win.log, data.log)
    }
}
