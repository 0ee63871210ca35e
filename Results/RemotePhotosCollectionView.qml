import QtQuick
import Brivel.UI
import Brivel.Look

/// A two-column grid of remote images; a cell opens the viewer on `screen`'s stack.
Item {
    /// The screen whose stack the viewer is pushed on.
    property Item screen: null
    property bool shareActivated: false
    /// Image addresses (a list of url).
    property var images: []
}
