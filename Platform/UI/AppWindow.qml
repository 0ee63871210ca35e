pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI

/// The app's window: a phone-sized frame (390 by 844, resizable down to the smallest phone the
/// screens are laid out for, 375 by 667) that shows its alerts above everything (through the
/// presenter its presentation context makes when the first one comes) and carries the safe area
/// its screens read.
Window {
    id: window

    /// The queue whose alerts this window shows; its presentation context's own queue when null.
    property AlertQueue alerts: null
    /// "dark" or "light": the look of the kit's alerts, dialogs and menus.
    property string colorScheme: "light"
    /// System insets at the top and bottom (0 on a desktop).
    property real safeAreaTop: 0
    property real safeAreaBottom: 0
    readonly property PresentationContext presentationContext: window.Presentation.context
    readonly property SafeArea safeArea: presentationContext ? presentationContext.safeArea : null

    width: 390
    height: 844
    minimumWidth: 375
    minimumHeight: 667
    visible: true

    Binding {
        target: window.presentationContext
        when: window.presentationContext !== null
        property: "alerts"
        value: window.alerts
    }
    Binding {
        target: window.presentationContext
        when: window.presentationContext !== null
        property: "colorScheme"
        value: window.colorScheme
    }
    Binding {
        target: window.safeArea
        when: window.safeArea !== null
        property: "top"
        value: window.safeAreaTop
    }
    Binding {
        target: window.safeArea
        when: window.safeArea !== null
        property: "bottom"
        value: window.safeAreaBottom
    }
}
