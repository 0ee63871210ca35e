pragma ComponentBehavior: Bound
import QtQuick

/// Loads the QML file at `file` the first time `needed` is true and keeps what it made from then
/// on, so a thing shown only on demand (a banner, a prompt, a settings page, a menu, a cover)
/// costs start-up neither its file nor its objects:
///
///     LoadedOnUse { needed: center.bannerVisible; file: Qt.resolvedUrl("NotificationBanner.qml")
///                   properties: ({ center: center }) }
///
/// `properties` are the item's initial values, read when it is made; bind anything that changes
/// later from `item`. `load()` makes it at once (e.g. before a call on it).
Loader {
    id: loader

    /// True once the item must exist.
    property bool needed: false
    /// Address of the item's QML file.
    property url file
    /// Initial properties of the item.
    property var properties: ({})

    /// Makes the item now unless it is made; returns it.
    function load() {
        if (!active) {
            active = true
            setSource(file, properties)
        }
        return item
    }

    active: false
    onNeededChanged: if (needed) load()
    Component.onCompleted: if (needed) load()
}
