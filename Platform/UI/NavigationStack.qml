pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI

/// A stack of AppScreens with the app's own bar (each screen draws its bar). Push with
/// `push(component, properties)`; a screen leaves with its own `dismiss()`. Made with Qt Quick
/// alone, so a first screen on a stack loads no Controls or templates for it.
///
/// A pushed screen slides in from the right over the one below, which slides a third of the way
/// out; a popped one slides back out over it. Presses reach no screen while they move (`busy`). The top
/// screen has the focus within the stack, and the screens below it are hidden.
FocusScope {
    id: stack

    /// The cover holding this stack; null for a stack of the window itself (a tab).
    property var presentation: null
    /// Whether this stack can be on screen at all. Follows the stack's visibility, so a stack in
    /// a hidden tab is inactive; a cover drives it from its presented state.
    property bool active: visible
    /// Space its screens keep free at the bottom beyond the window's own inset: the floating tab
    /// bar for a stack of the window, nothing inside a cover.
    property real bottomBarInset: presentation ? 0 : stack.Presentation.tabBarInset
    /// The widest its screens lay out their content: a phone's column, centred on a wider window
    /// (their backgrounds still fill it). The window's tab bar keeps to the same column.
    property real maximumContentWidth: stack.Presentation.maximumContentWidth
    /// The first screen: a Component, or the address of its QML file, which then loads only when
    /// the screen is made. Made when the stack is completed, or when it is first set after that.
    property var rootComponent: null
    property var rootProperties: ({})

    /// How many screens are on the stack, the root included.
    readonly property int depth: _screens.length
    /// The top screen, or null.
    readonly property Item currentItem: _screens.length > 0 ? _screens[_screens.length - 1] : null
    /// Whether screens are moving (a push or a pop).
    readonly property bool busy: _moving

    // The screens, the root first.
    property var _screens: []
    property bool _moving: false
    // The screen a running push covers, hidden once the push is done.
    property Item _covered: null
    // The screen a running pop removes: it keeps its place until it has slid away.
    property Item _leaving: null
    property int _leavingIndex: -1
    property var _pendingDismissals: []
    property bool _completed: false

    /// The screen at `index` (0 is the root), or null.
    function get(index) {
        return index >= 0 && index < _screens.length ? _screens[index] : null
    }

    /// Where `screen` is on the stack (0 is the root), or -1. A screen being popped keeps its
    /// place until it has slid away.
    function indexOf(screen) {
        const index = _screens.indexOf(screen)
        return index < 0 && screen !== null && screen === _leaving ? _leavingIndex : index
    }

    /// Makes a screen from `component` (a Component or the address of a QML file) with the
    /// initial `properties`, sized to the stack, and puts it on top: at once when `immediate` or
    /// when it is the first, else sliding in. Returns it, or null when it could not be made.
    function push(component, properties, immediate) {
        _settle()
        const made = component instanceof Component ? component : Qt.createComponent(component)
        if (made.status !== Component.Ready) {
            console.warn("NavigationStack: " + made.errorString())
            return null
        }
        // Made by an incubator, which turns the initial values to the properties' types as it
        // sets them (createObject() leaves a list of addresses for a list of url unset).
        const initial = Object.assign({
            width: Qt.binding(() => stack.width),
            height: Qt.binding(() => stack.height)
        }, properties || {})
        const incubator = made.incubateObject(stack, initial, Qt.Synchronous)
        if (incubator.status !== Component.Ready) {
            console.warn("NavigationStack: " + made.errorString())
            return null
        }
        const screen = incubator.object
        const below = currentItem
        _screens = _screens.concat([screen])
        screen.focus = true
        if (below && !immediate)
            _move(screen, below, true)
        else if (below)
            below.visible = false
        return screen
    }

    /// Removes the screens above `screen` (without it, the top screen), the top one sliding out;
    /// returns that one, or null when nothing was removed. The removed screens are destroyed.
    function pop(screen) {
        _settle()
        const index = screen === undefined || screen === null ? depth - 2 : _screens.indexOf(screen)
        if (index < 0 || index >= depth - 1)
            return null
        const top = currentItem
        const between = _screens.slice(index + 1, depth - 1)
        _leaving = top
        _leavingIndex = depth - 1
        _screens = _screens.slice(0, index + 1)
        for (const removed of between)
            removed.destroy()
        currentItem.focus = true
        _move(currentItem, top, false)
        return top
    }

    /// Removes `screen` and every screen above it, once no transition runs. A screen that is not
    /// (or no longer) on the stack is left alone; the root screen closes the cover holding it.
    function dismissScreen(screen) {
        if (_pendingDismissals.indexOf(screen) < 0)
            _pendingDismissals.push(screen)
        if (!busy)
            _drain()
    }

    function _drain() {
        while (_pendingDismissals.length > 0 && !busy) {
            const screen = _pendingDismissals.shift()
            const index = _screens.indexOf(screen)
            if (index > 0)
                pop(get(index - 1))
            else if (index === 0 && presentation)
                presentation.dismiss()
        }
    }

    // Qt.callLater is the Qt object's method, which qmllint 6.4 reads as a property.
    onBusyChanged: if (!busy) Qt.callLater(stack._drain) // qmllint disable type

    function _move(arriving, going, forward) {
        _covered = forward ? going : null
        arriving.visible = true
        going.visible = true
        arriving.x = forward ? width : -width * 0.3
        arrive.target = arriving
        arrive.from = arriving.x
        go.target = going
        go.to = forward ? -width * 0.3 : width
        _moving = true
        transition.restart()
    }

    // Ends a running move at once, where it would have ended.
    function _settle() {
        if (!_moving)
            return
        _moving = false
        transition.complete()
        _endMove()
    }

    function _endMove() {
        const arrived = arrive.target
        arrive.target = null
        go.target = null
        if (arrived)
            arrived.x = 0
        if (_covered) {
            _covered.visible = false
            _covered.x = 0
            _covered = null
        }
        if (_leaving) {
            const left = _leaving
            _leaving = null
            _leavingIndex = -1
            left.destroy()
        }
    }

    ParallelAnimation {
        id: transition
        XAnimator { id: arrive; to: 0; duration: 350; easing.type: Easing.OutCubic }
        XAnimator { id: go; from: 0; duration: 350; easing.type: Easing.OutCubic }
        onFinished: {
            if (stack._moving) {
                stack._moving = false
                stack._endMove()
            }
        }
    }

    // While screens move, presses go to none of them.
    MouseArea {
        objectName: "navigationStackPressBarrier"
        anchors.fill: parent
        z: 1
        visible: stack._moving
        acceptedButtons: Qt.AllButtons
    }

    function _pushRoot() {
        if (_completed && rootComponent && depth === 0)
            push(rootComponent, rootProperties, true)
    }
    onRootComponentChanged: _pushRoot()
    Component.onCompleted: {
        _completed = true
        _pushRoot()
    }
}
