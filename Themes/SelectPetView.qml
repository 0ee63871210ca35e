import QtQuick
import Brivel.UI
import Brivel.Look

/// The choice of a trained album for a theme.
AppScreen {
    /// A Theme value.
    property var theme: null
    /// Toggles the theme details' dismissal.
    signal dismissThemeToggled()
}
