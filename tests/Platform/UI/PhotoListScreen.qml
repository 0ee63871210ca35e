import QtQuick
import Brivel.UI

// A screen that the navigation tests push by the address of its file.
AppScreen {
    /// The photos it lists, set as the screen is made.
    property list<url> photos
    title: "Photos"
}
