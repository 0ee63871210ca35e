pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Look
import Brivel.UI

/// The screens' close button for a bar slot: the cross in the text colour. The screen says what
/// a click does.
BarButton {
    id: control
    objectName: "closeButton"
    color: Look.textColor
    keyRole: "close"
    contentItem: AppIcon {
        name: "close"
        renderingMode: "template"
        color: control.color
    }
}
