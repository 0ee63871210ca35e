pragma ComponentBehavior: Bound
import QtQuick

/// The ring that shows which control has the keys once Tab has moved them (a control's
/// `visualFocus`): a 2 px outline in `border.color`. Lay it over or behind the control.
Rectangle {
    objectName: "focusRing"
    radius: 8
    color: "transparent"
    border.width: 2
}
