import QtQuick
import QtQuick.Controls
import QtTest
import Brivel.Testing
import Brivel.ShellTests
import Brivel.App
import Brivel.Look

ScreenTestCase {
    id: root
    name: "Main"
    width: 390
    height: 844
    visible: true
    when: windowShown

    // The app's own window; its `app` property would shadow the context's.
    readonly property var theApp: RunningApp
    // Reads this file's ids unbound: the kit makes components elsewhere, so no ComponentBehavior: Bound.
    // qmllint disable unqualified
    Component {
        id: mainWindow
        Main { app: root.theApp }
    }
    // qmllint enable unqualified
    Component {
        id: controls
        Column {
            property alias field: field
            property alias busy: busy
            property alias toggle: toggle
            TextField { id: field }
            BusyIndicator { id: busy }
            Switch { id: toggle; checked: true }
        }
    }

    function init() { ShellFixtures.setUserOnboarded(true) }

    // Default controls of the window take the flavour's accent: selections and focus frames
    // (highlight), and busy indicators, switches and progress bars (dark).
    function test_windowControlsTakeTheAccentColour() {
        const win = createTemporaryObject(mainWindow, root)
        tryVerify(() => win.visible)
        const made = createTemporaryObject(controls, win.contentItem)
        for (const control of [made.field, made.busy, made.toggle]) {
            compare(control.palette.highlight, Look.accentColor)
            compare(control.palette.dark, Look.accentColor)
        }
    }
}
