import QtQuick
import Brivel.UI
import Brivel.Look

/// An album's details and training request.
AppScreen {
    /// An Album value.
    property var album: null
}
