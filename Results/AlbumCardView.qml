import QtQuick
import Brivel.UI
import Brivel.Look

/// One album as a card.
Item {
    /// "details" (the Albums tab) or "selection" (choosing an album for `theme`).
    property string context: "details"
    /// The theme of a selection; null otherwise.
    property var theme: null
    /// An Album value.
    property var album: null
}
