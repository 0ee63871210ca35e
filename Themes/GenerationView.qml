import QtQuick
import Brivel.UI
import Brivel.Look

/// One generation, followed live.
AppScreen {
    /// A Generation value.
    property var generation: null
    property bool generationRequested: false
    property bool showCloseButton: false
    /// Toggles the album selection's dismissal (close button).
    signal dismissSelectPetToggled()
}
