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
    // The context first: it is made as the ring enters its window, so the first Tab is seen.
    visible: ring.Presentation.context !== null && ring.Presentation.context.focusVisible
        && target !== null && target.activeFocus
    radius: 8
    color: "transparent"
    border.width: 2
}
