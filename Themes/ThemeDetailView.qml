import QtQuick
import Brivel.UI
import Brivel.Look

/// A theme's details with its featured examples.
AppScreen {
    /// A Theme value.
    property var theme: null
    property bool dismissTheme: false
    /// Example image addresses (a list of url).
    property var themeImages: []
}
