pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Brivel.UI

TestCase {
    id: root
    name: "PresentationBinding"
    when: windowShown

    // A window whose cover, sheet and alert each follow a flag of `flags`, as a view model's would.
    Component {
        id: flagWindow
        AppWindow {
            id: win
            property alias cover: cover
            property alias sheet: sheet
            property alias alert: alert
            property alias flags: flagState
            QtObject {
                id: flagState
                property bool showCover: false
                property bool showSheet: false
                property bool showAlert: false
                property var writes: []  // every change of a flag, as "kind=value"
                property int dismissals: 0
                onShowCoverChanged: writes.push("cover=" + showCover)
                onShowSheetChanged: writes.push("sheet=" + showSheet)
                onShowAlertChanged: writes.push("alert=" + showAlert)
            }

            FullScreenCover {
                id: cover
                content: Component {
                    AppScreen {
                        id: coverRoot
                        Button { objectName: "closeButton"; text: "Close"; onClicked: coverRoot.dismiss() }
                    }
                }
            }
            PresentationBinding {
                target: cover
                presented: win.flags.showCover
                onDismissed: { win.flags.dismissals += 1; win.flags.showCover = false }
            }

            Sheet {
                id: sheet
                fraction: 0.4
                content: Component {
                    AppScreen {
                        id: panel
                        Button { objectName: "closeButton"; text: "Ok"; onClicked: panel.dismiss() }
                    }
                }
            }
            PresentationBinding {
                target: sheet
                presented: win.flags.showSheet
                onDismissed: { win.flags.dismissals += 1; win.flags.showSheet = false }
            }

            Alert {
                id: alert
                title: "Flagged"
                buttons: ["Ok"]
            }
            PresentationBinding {
                target: alert
                presented: win.flags.showAlert
                onDismissed: { win.flags.dismissals += 1; win.flags.showAlert = false }
            }
        }
    }

    // The alert presenter is made with the window's first alert.
    function alertPopup(win) {
        return win.presentationContext.alertHost ? findChild(win.presentationContext.alertHost, "alertPopup") : null
    }

    function popupOf(win, kind) {
        if (kind === "cover")
            return findChild(win.cover, "coverPopup")
        if (kind === "sheet")
            return findChild(win.sheet, "sheetPopup")
        return alertPopup(win)
    }

    function waitOpen(win, kind) {
        const target = win[kind]
        tryVerify(() => target.isPresented && popupOf(win, kind) && popupOf(win, kind).opened)
        if (kind === "alert")
            tryVerify(() => win.presentationContext.alertHost.shown
                            && win.presentationContext.alertHost.shown.title === "Flagged")
    }

    function waitClosed(win, kind) {
        compare(win[kind].isPresented, false)
        tryVerify(() => !popupOf(win, kind).visible)
    }

    // The user's way out of each kind, from inside it.
    function dismissFromInside(win, kind) {
        if (kind === "cover")
            mouseClick(findChild(win.cover.navigation.currentItem, "closeButton"))
        else if (kind === "sheet")
            mouseClick(findChild(win.sheet.contentObject, "closeButton"))
        else
            mouseClick(findChild(alertPopup(win).contentItem, "alertButton0"))
    }

    function test_flagOpensClosesAndHearsDismissals_data() {
        return [{ tag: "cover" }, { tag: "sheet" }, { tag: "alert" }]
    }

    function test_flagOpensClosesAndHearsDismissals(data) {
        const kind = data.tag
        const win = createTemporaryObject(flagWindow, root)
        verify(win)
        const flags = win.flags
        const flag = "show" + kind[0].toUpperCase() + kind.slice(1)

        flags[flag] = true
        waitOpen(win, kind)
        flags[flag] = false
        waitClosed(win, kind)
        compare(flags.dismissals, 0) // a close the flag asked for is not announced

        flags[flag] = true
        waitOpen(win, kind)
        dismissFromInside(win, kind)
        tryCompare(flags, flag, false)
        waitClosed(win, kind)
        compare(flags.dismissals, 1)

        // Opens again after a dismissal.
        flags[flag] = true
        waitOpen(win, kind)
        flags[flag] = false
        waitClosed(win, kind)
        compare(flags.dismissals, 1)
        // One write a step: nothing echoed back and forth.
        const w = kind + "="
        compare(flags.writes, [w + true, w + false, w + true, w + false, w + true, w + false])
    }

    Component {
        id: openAtStart
        AppWindow {
            id: startWin
            property bool flag: true
            property alias cover: cover
            FullScreenCover { id: cover; content: Component { AppScreen {} } }
            PresentationBinding { target: cover; presented: startWin.flag; onDismissed: startWin.flag = false }
        }
    }

    function test_flagTrueAtCreationOpens() {
        const win = createTemporaryObject(openAtStart, root)
        tryVerify(() => findChild(win.cover, "coverPopup").opened)
        win.cover.navigation.currentItem.dismiss()
        compare(win.flag, false)
        tryVerify(() => !findChild(win.cover, "coverPopup").visible)
    }
}
