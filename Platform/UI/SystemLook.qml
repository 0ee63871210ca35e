pragma ComponentBehavior: Bound
import QtQuick

/// The system's colours and type scale, which the kit's stand-ins of system components (the
/// photo picker, the notification settings page, sheets, alerts, menus, the rating prompt) draw
/// with, never the app's look. Colours follow `dark`; sizes are font pixel sizes.
QtObject {
    /// True for the dark colour scheme.
    property bool dark: false

    /// Text.
    readonly property color label: dark ? "white" : "black"
    /// Secondary text, translucent over its background.
    readonly property color secondaryLabel: dark ? Qt.rgba(0.92, 0.92, 0.96, 0.6) : Qt.rgba(0.24, 0.24, 0.26, 0.6)
    /// Secondary text in an opaque grey.
    readonly property color grayLabel: dark ? "#98989f" : "#6c6c70"
    /// Buttons, links, focus rings and marks.
    readonly property color accent: dark ? "#0a84ff" : "#007aff"
    /// Behind a page of grouped rows.
    readonly property color groupedBackground: dark ? "black" : "#f2f2f7"
    /// A row of a grouped page; a sheet's card.
    readonly property color secondaryGroupedBackground: dark ? "#1c1c1e" : "white"
    /// A card over the window that holds grouped content (the photo picker).
    readonly property color elevatedGroupedBackground: dark ? "#1c1c1e" : "#f2f2f7"
    /// A tile with nothing drawn on it.
    readonly property color tileFill: dark ? "#2c2c2e" : "#e5e5ea"
    /// A sheet's drag handle.
    readonly property color handle: dark ? "#5a5a5e" : "#c4c4c7"
    /// A switch that is on.
    readonly property color switchOn: "#34c759"
    /// The track of a switch that is off.
    readonly property color switchOff: dark ? "#39393d" : "#e9e9ea"
    /// Over the window below a sheet.
    readonly property color dimming: Qt.rgba(0, 0, 0, 0.3)
    /// Over the window below an alert or the photo picker.
    readonly property color strongDimming: Qt.rgba(0, 0, 0, 0.35)

    /// The share sheet
    /// Behind its list of actions.
    readonly property color shareActions: dark ? "#2c2c2e" : "#f2f2f7"
    /// A pressed action, and the lines between the actions.
    readonly property color shareSeparator: dark ? "#3a3a3c" : "#d1d1d6"
    /// Why an activity failed: the red of the app's failures (212/45/45), in both schemes.
    readonly property color shareFailure: "#d42d2d"

    /// Alerts, action sheets and menus
    /// An alert's and an action sheet's cards, translucent.
    readonly property color alertFill: dark ? Qt.rgba(0.17, 0.17, 0.18, 0.98) : Qt.rgba(0.96, 0.96, 0.96, 0.98)
    /// An action sheet's Cancel card: `alertFill`, opaque, so nothing below shows through.
    readonly property color alertOpaqueFill: Qt.rgba(alertFill.r, alertFill.g, alertFill.b, 1)
    /// An action sheet's title and message.
    readonly property color alertSecondaryLabel: dark ? Qt.rgba(1, 1, 1, 0.6) : Qt.rgba(0, 0, 0, 0.55)
    /// The lines between an alert's or an action sheet's buttons; a pressed button's fill.
    readonly property color alertSeparator: dark ? Qt.rgba(1, 1, 1, 0.15) : Qt.rgba(0, 0, 0, 0.15)
    /// A destructive button of an alert or an action sheet.
    readonly property color alertDestructive: dark ? Qt.rgba(1, 69 / 255, 58 / 255, 1) : Qt.rgba(1, 59 / 255, 48 / 255, 1)
    /// A menu's card, translucent.
    readonly property color menuFill: dark ? Qt.rgba(0.17, 0.17, 0.18, 0.98) : Qt.rgba(0.97, 0.97, 0.97, 0.98)
    /// A menu's outline.
    readonly property color menuBorder: dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.08)
    /// A pressed menu entry's fill.
    readonly property color menuPressed: dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.08)
    /// The lines between a menu's entries.
    readonly property color menuSeparator: dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.1)
    /// A menu's destructive entry, the same in both schemes.
    readonly property color menuDestructive: "#ff3b30"

    /// An action sheet's buttons.
    readonly property int title3Size: 20
    /// Titles, body text and buttons.
    readonly property int bodySize: 17
    /// Secondary lines.
    readonly property int subheadlineSize: 15
    /// Messages and footnotes.
    readonly property int footnoteSize: 13
    /// Captions.
    readonly property int captionSize: 12
}
