pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Look
import Brivel.UI
import QtQuick.Templates as T

/// A text link for secondary actions: SpaceGrotesk-Regular 14, underlined in its own colour; no
/// inset, background or shape, and pressing changes nothing.
T.Button {
    id: control
    /// The label's colour; the screens' text colour unless set.
    property color color: Look.textColor

    font: Look.type.link
    padding: 0
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight

    background: FocusRing {
        target: control
        x: -4
        y: -2
        width: control.width + 8
        height: control.height + 4
        radius: 4
        border.color: control.color
    }

    contentItem: Text {
        text: control.text
        color: control.color
        font.family: control.font.family
        font.weight: control.font.weight
        font.pixelSize: control.font.pixelSize
        font.underline: true
        wrapMode: Text.Wrap
    }
}
