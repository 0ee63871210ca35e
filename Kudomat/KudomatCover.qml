pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Kudomat
import Brivel.UI

/// How a host presents the rate-the-app flow: a full-screen cover whose root screen is the flow.
/// Set `configuration`, then `isPresented` (or call present()); the flow closes the cover itself.
FullScreenCover {
    id: cover

    /// The host's configuration, made in C++.
    property kudomatConfiguration configuration
    /// Opens the feedback mail and the store's page; null: the system (QDesktopServices).
    property KudomatURLOpener urlOpener: null
    /// The flow while presented; null otherwise.
    readonly property KudomatView flow: navigation && navigation.depth > 0 ? navigation.get(0) : null

    content: Component {
        KudomatView {
            configuration: cover.configuration
            urlOpener: cover.urlOpener
        }
    }
}
