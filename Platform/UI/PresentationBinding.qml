pragma ComponentBehavior: Bound
import QtQuick

/// Ties a cover, sheet or alert (`target`, anything with `isPresented`) to a flag held by a view
/// model: `presented` opens and closes it, and a close from anywhere else (the user, the
/// content's dismiss(), a cover below closing) is announced as `dismissed()`, where the flag is
/// written back:
///
///     PresentationBinding { target: cropCover; presented: vm.showCropView
///                           onDismissed: vm.showCropView = false }
///
/// It cannot loop: a close the flag asked for is not announced, and writing the flag back only
/// confirms the state the target is already in. Open the target through the flag only.
QtObject {
    id: binding

    /// The presentation it drives: a cover, sheet, alert or picker (anything with `isPresented`).
    property var target: null
    /// Bind the view model's flag here.
    property bool presented: false

    /// The target closed while `presented` was still true; set the flag false here.
    signal dismissed()

    function _push() {
        if (target && target.isPresented !== presented)
            target.isPresented = presented
    }

    onPresentedChanged: _push()
    onTargetChanged: _push()
    Component.onCompleted: _push()

    readonly property Connections _closes: Connections {
        target: binding.target
        function onIsPresentedChanged() {
            if (!binding.target.isPresented && binding.presented)
                binding.dismissed()
        }
    }
}
