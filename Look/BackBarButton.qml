pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Look
import Brivel.UI

/// The screens' back button for a bar slot: the arrow in `color` (the text colour unless set),
/// faded while disabled. The screen says what a click does.
BarButton {
    id: control
    objectName: "backButton"
    color: Look.textColor
    keyRole: "back"
    contentItem: AppIcon {
        name: "arrowLeft"
        renderingMode: "template"
        color: control.color
        opacity: control.enabled ? 1 : 0.4
    }
}
