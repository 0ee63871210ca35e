pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI

/// The ring that shows which control has the keys once the keyboard moves them: a 2 px outline in
/// `border.color`, shown while `target` has the active focus from a Tab until the next pointer
/// press. Lay it over or behind the control.
Rectangle {
    id: ring
    /// The control whose focus it shows.
    property Item target: null

    objectName: "focusRing"
    visible: target !== null && target.activeFocus && ring.Presentation.context !== null
        && ring.Presentation.context.focusVisible
    radius: 8
    color: "transparent"
    border.width: 2
}
