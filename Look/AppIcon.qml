pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Look

/// One of the app's images by its case name ("arrowLeft", "snapchat"...). Template images are
/// drawn in `color`; `renderingMode` "original" keeps the colours they were drawn in. Without a
/// size it shows at its own size.
Image {
    id: icon
    /// The AppImage case.
    property string name
    /// Colour of a template image; the screens' text colour by default.
    property color color: Look.textColor
    /// "automatic" (as the case is declared), "template" or "original".
    property string renderingMode: "automatic"

    source: name !== "" ? Look.imageSource(name, color, renderingMode) : ""
    // In points: the provider then renders the asset at the screen's density.
    sourceSize: name !== "" ? Look.imageSize(name) : undefined
    fillMode: Image.PreserveAspectFit
    smooth: true
    cache: true
}
