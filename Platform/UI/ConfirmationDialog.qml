pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI

/// A confirmation dialog: an action sheet of `buttons` rising from the bottom, its title hidden
/// unless `titleVisible`, with a Cancel button of its own unless `showsCancel` is false; a tap
/// outside closes it without an action. Queued and shown like an Alert.
Alert {
    style: "confirmationDialog"
    titleVisible: false
}
