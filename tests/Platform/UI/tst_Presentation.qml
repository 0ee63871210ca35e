pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Brivel.UI

TestCase {
    id: root
    name: "Presentation"
    when: windowShown

    property var events: []
    function init() { events = [] }

    component LoggingScreen: AppScreen {
        id: screen
        property string label
        title: label
        onAppeared: root.events.push(label + "+")
        onDisappeared: root.events.push(label + "-")
    }

    Component {
        id: coverWindow
        AppWindow {
            id: win
            property alias stack: stack
            property alias outer: outer
            property alias sheet: sheet
            property int outerDismissed: 0
            readonly property var outerRoot: outer.navigation ? outer.navigation.currentItem : null
            readonly property var inner: outerRoot ? outerRoot.inner : null

            NavigationStack {
                id: stack
                anchors.fill: parent
                rootComponent: Component { LoggingScreen { label: "Home" } }
            }

            FullScreenCover {
                id: outer
                onDismissed: win.outerDismissed += 1
                content: Component {
                    LoggingScreen {
                        id: outerRoot
                        label: "Outer"
                        property alias inner: inner
                        Column {
                            Button { objectName: "closeOuter"; text: "Close"; onClicked: outerRoot.dismiss() }
                            Button { objectName: "openInner"; text: "More"; onClicked: inner.isPresented = true }
                        }
                        FullScreenCover {
                            id: inner
                            content: Component {
                                LoggingScreen {
                                    id: innerRoot
                                    label: "Inner"
                                    Button { objectName: "closeInner"; text: "Close"; onClicked: innerRoot.dismiss() }
                                }
                            }
                        }
                    }
                }
            }

            Sheet {
                id: sheet
                fraction: 0.4
                showsHandle: false
                content: Component {
                    LoggingScreen {
                        id: panel
                        label: "Panel"
                        Button { objectName: "okButton"; text: "Ok"; onClicked: panel.dismiss() }
                    }
                }
            }
        }
    }

    function makeWindow() {
        const win = createTemporaryObject(coverWindow, root)
        verify(win)
        tryVerify(() => win.stack.currentItem && win.stack.currentItem.isOnScreen)
        tryCompare(root, "events", ["Home+"])
        return win
    }

    function coverPopup(cover) { return findChild(cover, "coverPopup") }

    function openOuter(win) {
        win.outer.isPresented = true
        tryVerify(() => coverPopup(win.outer).opened && win.outerRoot !== null)
        tryVerify(() => root.events.indexOf("Outer+") >= 0)
    }

    function test_flagResetsWhenTheCoverClosesFromInside() {
        const win = makeWindow()
        openOuter(win)
        compare(win.outer.level, 1)
        mouseClick(findChild(win.outerRoot, "closeOuter"))
        compare(win.outer.isPresented, false)
        compare(win.outerDismissed, 1)
        tryVerify(() => !coverPopup(win.outer).visible)
        tryCompare(root, "events", ["Home+", "Home-", "Outer+", "Outer-", "Home+"])
        compare(win.outer.navigation, null) // the content goes with the cover
    }

    function test_coverOverCoverClosesInOrder() {
        const win = makeWindow()
        openOuter(win)
        mouseClick(findChild(win.outerRoot, "openInner"))
        const inner = win.inner
        tryVerify(() => coverPopup(inner).opened)
        compare(inner.level, 2)
        verify(coverPopup(inner).z > coverPopup(win.outer).z)

        mouseClick(findChild(inner.navigation.currentItem, "closeInner"))
        compare(inner.isPresented, false)
        compare(win.outer.isPresented, true)
        tryVerify(() => !coverPopup(inner).visible)
        mouseClick(findChild(win.outerRoot, "closeOuter"))
        compare(win.outer.isPresented, false)
        tryCompare(root, "events",
                   ["Home+", "Home-", "Outer+", "Outer-", "Inner+", "Inner-", "Outer+", "Outer-", "Home+"])
    }

    function test_closingACoverClosesTheCoversAboveIt() {
        const win = makeWindow()
        openOuter(win)
        win.inner.isPresented = true
        const inner = win.inner
        tryVerify(() => coverPopup(inner).opened)
        win.outer.isPresented = false
        compare(inner.isPresented, false)
        compare(win.presentationContext.depth, 0)
        tryVerify(() => !coverPopup(win.outer).visible)
        tryCompare(root, "events", ["Home+", "Home-", "Outer+", "Outer-", "Inner+", "Inner-", "Home+"])
    }

    function test_sheetTakesItsFractionAndClosesFromOutside() {
        const win = makeWindow()
        win.sheet.isPresented = true
        const popup = findChild(win.sheet, "sheetPopup")
        tryVerify(() => popup.opened)
        compare(popup.height, Math.round(win.height * 0.4))
        compare(popup.y, win.height - popup.height)
        tryVerify(() => root.events.indexOf("Panel+") >= 0)
        // A sheet does not hide the screen below it.
        compare(win.stack.currentItem.isOnScreen, true)

        mouseClick(win.contentItem, win.width / 2, 40)
        compare(win.sheet.isPresented, false)
        tryVerify(() => !popup.visible)
        compare(root.events, ["Home+", "Panel+", "Panel-"])

        win.sheet.isPresented = true
        tryVerify(() => popup.opened)
        mouseClick(findChild(win.sheet.contentObject, "okButton"))
        compare(win.sheet.isPresented, false)
    }

    // Alerts

    Component {
        id: alertWindow
        AppWindow {
            id: alertWin
            property alias first: first
            property alias second: second
            property alias dialog: dialog
            property alias menu: menu
            property alias cover: cover
            property var log: []
            FullScreenCover {
                id: cover
                content: Component { AppScreen { title: "Cover" } }
            }
            Alert {
                id: first
                title: "First"
                message: "One button"
                buttons: ["Ok"]
                onTriggered: (index) => alertWin.log.push("first:" + index)
            }
            Alert {
                id: second
                title: "Second"
                message: "Two buttons"
                buttons: [{ text: "Cancel", role: "cancel" }, { text: "Retry", action: () => alertWin.log.push("retry action") }]
                onTriggered: (index) => alertWin.log.push("second:" + index)
            }
            ConfirmationDialog {
                id: dialog
                title: "Options"
                buttons: [{ text: "Delete picture" }]
                onTriggered: (index) => alertWin.log.push("dialog:" + index)
                onClosed: alertWin.log.push("dialog closed")
            }
            ConfirmationDialog {
                id: menu
                title: "Menu"
                showsCancel: false
                buttons: [{ text: "One" }, { text: "Two" }]
                onTriggered: (index) => alertWin.log.push("menu:" + index)
                onClosed: alertWin.log.push("menu closed")
            }
        }
    }

    function host(win) { return win.presentationContext.alertHost }
    // The alert presenter is made with the window's first alert.
    function alertPopup(win) { return host(win) ? findChild(host(win), "alertPopup") : null }
    function alertItem(win, name) { return findChild(alertPopup(win).contentItem, name) }
    function waitForAlert(win, title) {
        tryVerify(() => alertPopup(win) && alertPopup(win).opened && host(win).shown && host(win).shown.title === title)
    }

    function test_twoAlertsAtOnceShowInOrderAboveACover() {
        const win = createTemporaryObject(alertWindow, root)
        win.cover.isPresented = true
        tryVerify(() => coverPopup(win.cover).opened)
        win.first.isPresented = true
        win.second.isPresented = true

        waitForAlert(win, "First")
        verify(alertPopup(win).z > coverPopup(win.cover).z)
        compare(alertItem(win, "alertMessage").text, "One button")
        mouseClick(alertItem(win, "alertButton0"))
        tryCompare(win.first, "isPresented", false)

        waitForAlert(win, "Second")
        compare(alertItem(win, "alertButton0").text, "Cancel")
        mouseClick(alertItem(win, "alertButton1"))
        tryCompare(win.second, "isPresented", false)
        compare(win.log, ["first:0", "retry action", "second:1"])
        compare(win.cover.isPresented, true)
        tryVerify(() => !alertPopup(win).visible)
    }

    function test_takingAnAlertBackClosesIt() {
        const win = createTemporaryObject(alertWindow, root)
        win.first.isPresented = true
        waitForAlert(win, "First")
        win.first.isPresented = false
        tryVerify(() => !alertPopup(win).visible)
        compare(win.log, [])
        compare(win.presentationContext.alerts.count, 0)
    }

    function test_confirmationDialogHidesItsTitle() {
        const win = createTemporaryObject(alertWindow, root)
        win.dialog.isPresented = true
        waitForAlert(win, "Options")
        verify(!alertItem(win, "actionSheetTitle").visible)
        mouseClick(alertItem(win, "actionSheetButton0"))
        tryCompare(win.dialog, "isPresented", false)
        compare(win.log, ["dialog:0", "dialog closed"])

        // Cancel closes it without an action.
        win.dialog.isPresented = true
        tryVerify(() => alertPopup(win).opened)
        mouseClick(alertItem(win, "actionSheetCancel"))
        tryCompare(win.dialog, "isPresented", false)
        compare(win.log, ["dialog:0", "dialog closed", "dialog closed"])
    }

    function test_confirmationDialogWithoutItsCancel() {
        const win = createTemporaryObject(alertWindow, root)
        win.menu.isPresented = true
        waitForAlert(win, "Menu")
        verify(alertItem(win, "actionSheetButton1") !== null)
        compare(alertItem(win, "actionSheetCancel"), null)
        // The last action sits at the bottom of the sheet, where the Cancel button would be.
        const last = alertItem(win, "actionSheetButton1")
        compare(last.mapToItem(null, 0, last.height).y, win.height - 8)
        mouseClick(alertItem(win, "actionSheetButton1"))
        tryCompare(win.menu, "isPresented", false)
        compare(win.log, ["menu:1", "menu closed"])

        // A tap outside closes it without an action.
        win.menu.isPresented = true
        tryVerify(() => alertPopup(win).opened)
        mouseClick(win.contentItem, win.width / 2, 100)
        tryCompare(win.menu, "isPresented", false)
        compare(win.log, ["menu:1", "menu closed", "menu closed"])
    }

    Component { id: queueComponent; AlertQueue {} }
    Component { id: bareWindow; AppWindow {} }

    function test_errorsAnnouncedBeforeTheWindowShowOnceEachAfterIt() {
        const queue = createTemporaryObject(queueComponent, root)
        queue.showError("Disk full")
        queue.showError("Disk full")
        const win = createTemporaryObject(bareWindow, root, { alerts: queue })
        waitForAlert(win, "Error")
        compare(alertItem(win, "alertMessage").text, "Disk full")
        compare(alertItem(win, "alertButton0").text, "Close")
        mouseClick(alertItem(win, "alertButton0"))
        tryVerify(() => queue.count === 1 && alertPopup(win).opened)
        compare(alertItem(win, "alertMessage").text, "Disk full")
        mouseClick(alertItem(win, "alertButton0"))
        tryCompare(queue, "count", 0)
        tryVerify(() => !alertPopup(win).visible)
    }

    function test_safeAreaKeepsTabScreensClearOfTheTabBarButNotCovers() {
        const win = makeWindow()
        win.safeAreaTop = 47
        win.safeAreaBottom = 34
        win.safeArea.tabBar = 90
        const home = win.stack.currentItem
        compare(home.safeTop, 47)
        compare(home.safeBottom, 34 + 90)
        compare(home.contentItem.y, 47 + 44 + 52)
        compare(home.contentItem.height, win.height - (47 + 44 + 52) - (34 + 90))
        openOuter(win)
        compare(win.outerRoot.safeBottom, 34) // a cover lies above the tab bar
        compare(win.outerRoot.safeTop, 47)
    }

    function test_coverPresentedAgainWhileClosingStartsAfresh() {
        const win = makeWindow()
        openOuter(win)
        const first = win.outerRoot
        win.outer.isPresented = false
        win.outer.isPresented = true
        tryVerify(() => coverPopup(win.outer).opened && win.outerRoot !== null)
        verify(win.outerRoot !== first)
        compare(win.outer.isPresented, true)
        compare(win.presentationContext.topCoverLevel, 1)
    }

    Component {
        id: menuWindow
        AppWindow {
            property alias menu: menu
            property alias anchorButton: anchorButton
            property var log: []
            Button { id: anchorButton; x: 300; y: 10; text: "..."; onClicked: menu.openAt(anchorButton) }
            ActionMenu {
                id: menu
                actions: [
                    { text: "See Onboarding", action: () => log.push("onboarding") },
                    { text: "Contact us", action: () => log.push("contact") },
                ]
            }
        }
    }

    function test_menuRunsTheChosenActionAndCloses() {
        const win = createTemporaryObject(menuWindow, root)
        tryVerify(() => win.anchorButton.visible && win.anchorButton.width > 0)
        waitForRendering(win.contentItem)
        mouseClick(win.anchorButton)
        tryVerify(() => win.menu.opened)
        // Right-aligned under its button, inside the window.
        verify(win.menu.x + win.menu.width <= win.width)
        mouseClick(findChild(win.menu.contentItem, "menuAction1"))
        compare(win.log, ["contact"])
        tryVerify(() => !win.menu.visible)
    }
}
