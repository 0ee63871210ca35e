pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI
import QtQuick.Templates

/// A stack of AppScreens with the app's own bar (each screen draws its bar). Push with
/// `push(component, properties)`; a screen leaves with its own `dismiss()`.
StackView {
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

    property var _pendingDismissals: []

    /// Removes `screen` and every screen above it, once no transition runs. A screen that is not
    /// (or no longer) on the stack is left alone; the root screen closes the cover holding it.
    function dismissScreen(screen) {
        if (_pendingDismissals.indexOf(screen) < 0)
            _pendingDismissals.push(screen)
        if (!busy)
            _drain()
    }

    function _indexOf(screen) {
        for (let i = 0; i < depth; ++i) {
            if (get(i, StackView.DontLoad) === screen)
                return i
        }
        return -1
    }

    function _drain() {
        while (_pendingDismissals.length > 0 && !busy) {
            const screen = _pendingDismissals.shift()
            const index = _indexOf(screen)
            if (index > 0)
                pop(get(index - 1, StackView.DontLoad))
            else if (index === 0 && presentation)
                presentation.dismiss()
        }
    }

    // Qt.callLater is the Qt object's method, which qmllint 6.4 reads as a property.
    onBusyChanged: if (!busy) Qt.callLater(stack._drain) // qmllint disable type

    property bool _completed: false
    function _pushRoot() {
        if (_completed && rootComponent && depth === 0)
            push(rootComponent, rootProperties, StackView.Immediate)
    }
    onRootComponentChanged: _pushRoot()
    Component.onCompleted: {
        _completed = true
        _pushRoot()
    }

    pushEnter: Transition {
        XAnimator { from: stack.width; to: 0; duration: 350; easing.type: Easing.OutCubic }
    }
    pushExit: Transition {
        XAnimator { from: 0; to: -stack.width * 0.3; duration: 350; easing.type: Easing.OutCubic }
    }
    popEnter: Transition {
        XAnimator { from: -stack.width * 0.3; to: 0; duration: 350; easing.type: Easing.OutCubic }
    }
    popExit: Transition {
        XAnimator { from: 0; to: stack.width; duration: 350; easing.type: Easing.OutCubic }
    }
    replaceEnter: pushEnter
    replaceExit: pushExit
}
