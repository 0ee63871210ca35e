import QtQuick
import Brivel.UI
import Brivel.Look

/// One past generation as a card.
Item {
    /// A Generation value.
    property var generation: null
}
