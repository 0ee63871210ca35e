import QtQuick
import Brivel.UI
import Brivel.Look

/// One theme as a card.
Item {
    /// A Theme value.
    property var theme: null
}
