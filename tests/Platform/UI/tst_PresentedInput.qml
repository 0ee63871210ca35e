pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Brivel.UI

/// Every kind of presented thing over a page whose items record what reaches them: presses,
/// clicks and wheel steps on the presented thing (and outside a modal one) reach nothing below;
/// the keys act where the person looks.
TestCase {
    id: root
    name: "PresentedInput"
    when: windowShown

    /// How long a wait may take on a busy machine, in ms.
    readonly property int patience: 20000

    Component {
        id: pageWindow
        AppWindow {
            id: win
            property var log: []
            property int taps: 0
            property int presses: 0
            property int wheels: 0
            property int clicks: 0
            readonly property var counts: ({ taps: taps, presses: presses, wheels: wheels, clicks: clicks })
            property alias pageButton: pageButton
            property alias cover: cover
            property alias sheet: sheet
            property alias notice: notice
            property alias inform: inform
            property alias retry: retry
            property alias choices: choices
            property alias dialog: dialog
            property alias menu: menu
            property alias settings: settings
            property alias prompt: prompt
            property alias banner: banner

            // The page below: a tap handler, a mouse area, a wheel handler and a button.
            Item {
                anchors.fill: parent
                TapHandler { onPressedChanged: if (pressed) win.presses++; onTapped: win.taps++ }
                WheelHandler { target: null; onWheel: win.wheels++ }
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.AllButtons
                    onPressed: win.presses++
                    onWheel: (wheel) => { win.wheels++; wheel.accepted = false }
                }
                Button {
                    id: pageButton
                    x: (parent.width - width) / 2
                    y: parent.height * 0.75
                    text: "Page"
                    onClicked: win.clicks++
                }
            }

            FullScreenCover {
                id: cover
                // A screen that pans on a drag, as the crop does.
                content: Component {
                    AppScreen {
                        title: "Cover"
                        property alias drag: drag
                        DragHandler { id: drag; target: null }
                        TapHandler {}
                    }
                }
            }
            Sheet {
                id: sheet
                content: Component { AppScreen { title: "Sheet" } }
            }
            Sheet {
                id: notice
                fraction: 0.4
                showsHandle: false
                content: Component { Item { DragHandler { target: null } } }
            }
            Alert {
                id: inform
                title: "Missing album name"
                message: "Please add a name to create your album"
                buttons: ["Ok, I will write a name"]
                onTriggered: (index) => win.log.push("inform:" + index)
            }
            Alert {
                id: retry
                title: "Retry"
                buttons: [{ text: "Cancel", role: "cancel" }, { text: "Retry" }]
                onTriggered: (index) => win.log.push("retry:" + index)
            }
            Alert {
                id: choices
                title: "Choices"
                buttons: ["One", "Two"]
                onTriggered: (index) => win.log.push("choices:" + index)
            }
            ConfirmationDialog {
                id: dialog
                title: "Options"
                buttons: [{ text: "Delete picture" }]
                onTriggered: (index) => win.log.push("dialog:" + index)
                onClosed: win.log.push("dialog closed")
            }
            ActionMenu {
                id: menu
                actions: [{ text: "Contact us" }, { text: "Rate us" }]
            }
            NotificationSettingsPage {
                id: settings
                appName: "App"
                center: QtObject {
                    property bool settingsPageVisible: false
                    property bool notificationsAllowed: false
                    function setNotificationsAllowed(allowed) { notificationsAllowed = allowed }
                    function closeSettingsPage() { settingsPageVisible = false; win.log.push("settings closed") }
                }
            }
            NotificationBanner {
                id: banner
                appName: "App"
                center: QtObject {
                    property bool bannerVisible: false
                    // As the notification centre announces each banner.
                    signal bannerChanged()
                    onBannerVisibleChanged: bannerChanged()
                    property string bannerTitle: "Your photos are ready"
                    property string bannerBody: "Open the app to see them"
                    function tapBanner() { bannerVisible = false; win.log.push("banner tapped") }
                    function dismissBanner() { bannerVisible = false }
                }
            }
            RatingPrompt {
                id: prompt
                appName: "App"
                review: QtObject {
                    property bool promptVisible: false
                    function answer(stars) { promptVisible = false; win.log.push("stars:" + stars) }
                }
            }
        }
    }

    function popupOf(win, kind) {
        switch (kind) {
        case "cover": return findChild(win.cover, "coverPopup")
        case "sheet": return findChild(win.sheet, "sheetPopup")
        case "notice": return findChild(win.notice, "sheetPopup")
        case "menu": return win.menu
        case "settings": return findChild(win.settings, "notificationSettingsPage")
        case "prompt": return findChild(win.prompt, "ratingPrompt")
        case "banner": return findChild(win.banner, "notificationBanner")
        // The alert presenter is made with the window's first alert.
        default: return win.presentationContext.alertHost ? findChild(win.presentationContext.alertHost, "alertPopup") : null
        }
    }
    function present(win, kind) {
        switch (kind) {
        case "cover": win.cover.isPresented = true; break
        case "sheet": win.sheet.isPresented = true; break
        case "notice": win.notice.isPresented = true; break
        case "alert": win.inform.isPresented = true; break
        case "dialog": win.dialog.isPresented = true; break
        case "menu": win.menu.openAt(win.pageButton); break
        case "settings": win.settings.center.settingsPageVisible = true; break
        case "prompt": win.prompt.review.promptVisible = true; break
        case "banner": win.banner.center.bannerVisible = true; break
        }
        tryVerify(() => popupOf(win, kind) && popupOf(win, kind).opened, root.patience)
        return popupOf(win, kind)
    }
    function openWindow() {
        const win = createTemporaryObject(pageWindow, root)
        tryVerify(() => win.presentationContext !== null, root.patience)
        // The keys go to the active window.
        win.requestActivate()
        tryVerify(() => win.active, root.patience)
        return win
    }

    function test_nothingBelowReacts_data() {
        const kinds = ["cover", "sheet", "notice", "alert", "dialog", "menu", "settings", "prompt"]
        const places = ["centre", "top left", "top right", "bottom left", "bottom right", "page item", "window corner"]
        const rows = []
        for (const kind of kinds)
            for (const place of places)
                rows.push({ tag: kind + ", " + place, kind: kind, place: place })
        // The banner is not modal: outside it the page takes presses as ever.
        for (const place of places.slice(0, 5))
            rows.push({ tag: "banner, " + place, kind: "banner", place: place })
        return rows
    }
    function test_nothingBelowReacts(data) {
        const win = openWindow()
        const popup = present(win, data.kind)
        const item = popup.contentItem.parent  // the popup's own item: its bounds in the window
        const box = item.mapToItem(win.contentItem, 0, 0, item.width, item.height)
        const inset = 3
        const points = {
            "centre": [box.x + box.width / 2, box.y + box.height / 2],
            "top left": [box.x + inset, box.y + inset],
            "top right": [box.x + box.width - inset, box.y + inset],
            "bottom left": [box.x + inset, box.y + box.height - inset],
            "bottom right": [box.x + box.width - inset, box.y + box.height - inset],
            "page item": [win.pageButton.x + win.pageButton.width / 2, win.pageButton.y + win.pageButton.height / 2],
            "window corner": [inset, win.height - inset],
        }
        const [x, y] = points[data.place]
        // A wheel step, a press and release, then a click while it is still open: a press may
        // close it (outside a sheet or a menu, on a star of the rating prompt) but goes no further.
        const none = JSON.stringify({ taps: 0, presses: 0, wheels: 0, clicks: 0 })
        mouseWheel(win.contentItem, x, y, 0, -120)
        mousePress(win.contentItem, x, y)
        mouseRelease(win.contentItem, x, y)
        wait(20)
        compare(JSON.stringify(win.counts), none)
        if (popup.opened) {
            mouseClick(win.contentItem, x, y)
            wait(50)
            compare(JSON.stringify(win.counts), none)
        }
    }

    function test_aDragInACoverStillReachesItsContent() {
        const win = openWindow()
        const popup = present(win, "cover")
        const drag = win.cover.navigation.currentItem.drag
        let active = false
        mousePress(win.contentItem, 100, 300)
        for (let i = 1; i <= 10; ++i) {
            mouseMove(win.contentItem, 100 + 6 * i, 300 + 4 * i)
            active = active || drag.active
        }
        mouseRelease(win.contentItem, 160, 340)
        verify(active, "the screen's own drag handler took the drag")
        compare(JSON.stringify(win.counts), JSON.stringify({ taps: 0, presses: 0, wheels: 0, clicks: 0 }))
        verify(popup.opened)
    }

    function test_aCoverGivesTheKeysToItsScreen() {
        const win = openWindow()
        present(win, "cover")
        verify(win.cover.navigation.currentItem.activeFocus)
        // Closed, the keys come back to the window's own content.
        win.cover.isPresented = false
        tryVerify(() => !popupOf(win, "cover").visible, root.patience)
        verify(win.activeFocusItem !== null)
        verify(!popupOf(win, "cover").activeFocus)
    }

    function focusedButton(win) {
        const item = win.activeFocusItem
        return item && item.objectName ? item.objectName : String(item)
    }

    function test_alertKeys_data() {
        return [
            { tag: "an alert that informs: Return", alert: "inform", focus: "alertButton0", keys: [Qt.Key_Return], log: ["inform:0"] },
            { tag: "an alert that informs: Escape", alert: "inform", focus: "alertButton0", keys: [Qt.Key_Escape], log: ["inform:0"] },
            { tag: "cancel and retry: Return retries", alert: "retry", focus: "alertButton1", keys: [Qt.Key_Enter], log: ["retry:1"] },
            { tag: "cancel and retry: Escape cancels", alert: "retry", focus: "alertButton1", keys: [Qt.Key_Escape], log: ["retry:0"] },
            { tag: "cancel and retry: Tab, then Return", alert: "retry", focus: "alertButton1", keys: [Qt.Key_Tab, Qt.Key_Return], ring: "alertButton0", log: ["retry:0"] },
            { tag: "cancel and retry: Tab goes round inside", alert: "retry", focus: "alertButton1", keys: [Qt.Key_Tab, Qt.Key_Tab, Qt.Key_Tab, Qt.Key_Return], ring: "alertButton0", log: ["retry:0"] },
            { tag: "two choices: Escape has nothing to cancel", alert: "choices", focus: "alertButton0", keys: [Qt.Key_Escape, Qt.Key_Backtab, Qt.Key_Return], ring: "alertButton1", log: ["choices:1"] },
            { tag: "a confirmation dialog: Return keeps, on Cancel", alert: "dialog", focus: "actionSheetCancel", keys: [Qt.Key_Return], log: ["dialog closed"] },
            { tag: "a confirmation dialog: Tab to the action, Return", alert: "dialog", focus: "actionSheetCancel", keys: [Qt.Key_Tab, Qt.Key_Return], ring: "actionSheetButton0", log: ["dialog:0", "dialog closed"] },
            { tag: "a confirmation dialog: Escape", alert: "dialog", focus: "actionSheetCancel", keys: [Qt.Key_Escape], log: ["dialog closed"] },
        ]
    }
    function test_alertKeys(data) {
        const win = openWindow()
        win[data.alert].isPresented = true
        tryVerify(() => popupOf(win, "alert") && popupOf(win, "alert").opened, root.patience)
        const popup = popupOf(win, "alert")
        tryVerify(() => focusedButton(win) === data.focus, root.patience, "the default button has the keys")
        for (const key of data.keys) {
            if (data.ring && key === Qt.Key_Return) {
                compare(focusedButton(win), data.ring)
                verify(findChild(win.activeFocusItem, "focusRing").visible, "the focus shows")
            }
            keyClick(key)
        }
        tryVerify(() => !popup.visible, root.patience)
        compare(win.log, data.log)
        compare(win[data.alert].isPresented, false)
    }
    function test_otherKeys_data() {
        return [
            { tag: "rating: Escape is Not Now", kind: "prompt", keys: [Qt.Key_Escape], log: ["stars:0"] },
            { tag: "rating: Return is Not Now", kind: "prompt", keys: [Qt.Key_Return], log: ["stars:0"] },
            { tag: "rating: Tab to a star, Return", kind: "prompt", keys: [Qt.Key_Tab, Qt.Key_Tab, Qt.Key_Return], log: ["stars:2"] },
            { tag: "settings: Escape goes back", kind: "settings", keys: [Qt.Key_Escape], log: ["settings closed"] },
        ]
    }
    function test_otherKeys(data) {
        const win = openWindow()
        const popup = present(win, data.kind)
        for (const key of data.keys)
            keyClick(key)
        tryVerify(() => !popup.visible, root.patience)
        compare(win.log, data.log)
    }

    function test_alertButtonsStackWhenTheyDoNotFitSideBySide_data() {
        return [
            { tag: "two short", buttons: [{ text: "Cancel", role: "cancel" }, "Retry"], sideBySide: true },
            { tag: "one too long", buttons: [{ text: "Cancel", role: "cancel" }, "Ok, I will add more pictures"], sideBySide: false },
            { tag: "three", buttons: ["One", "Two", "Three"], sideBySide: false },
            { tag: "one", buttons: ["Ok"], sideBySide: false },
        ]
    }
    function test_alertButtonsStackWhenTheyDoNotFitSideBySide(data) {
        const win = openWindow()
        win.choices.buttons = data.buttons
        win.choices.isPresented = true
        tryVerify(() => popupOf(win, "alert") && popupOf(win, "alert").opened, root.patience)
        const popup = popupOf(win, "alert")
        const card = findChild(popup.contentItem, "alertCard")
        compare(card.sideBySide, data.sideBySide)
        const first = findChild(card, "alertButton0")
        if (data.buttons.length > 1) {
            const second = findChild(card, "alertButton1")
            compare(second.y === first.y, data.sideBySide)
            compare(second.x > first.x, data.sideBySide)
        }
        for (let i = 0; i < data.buttons.length; ++i)
            compare(findChild(card, "alertButton" + i).width, data.sideBySide ? card.width / 2 : card.width)
    }
}
