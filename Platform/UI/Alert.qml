pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI

/// An alert a screen shows while `isPresented` is true. Alerts wait in the window's queue and
/// are shown one at a time, first in first out, above every cover and sheet. Choosing a button
/// sets `isPresented` back to false, then calls that button's `action` (if any) and announces
/// `triggered(index)`; `closed` follows every close. Setting `isPresented` to false takes the
/// alert back.
///
/// `buttons`: texts or {text, role, action}; role "default", "cancel" or "destructive".
Item {
    id: alert

    property bool isPresented: false
    property string title
    property string message
    property var buttons: [qsTr("OK")]
    /// "alert" or "confirmationDialog" (an action sheet; see ConfirmationDialog).
    property string style: "alert"
    property bool titleVisible: true
    /// A confirmation dialog's own Cancel button, added when `buttons` hold no "cancel" one.
    property bool showsCancel: true

    signal triggered(int index)
    signal closed()

    property int _requestId: -1
    property var _queue: null
    readonly property var _windowQueue: alert.Presentation.alerts

    function _requestButtons() {
        const list = []
        for (let i = 0; i < buttons.length; ++i) {
            const b = buttons[i]
            if (typeof b === "string")
                list.push({ text: b, role: "default" })
            else
                list.push({ text: b.text, role: b.role || "default" })
        }
        return list
    }

    function _withdraw() {
        if (_queue && _requestId >= 0) {
            const queue = _queue
            const id = _requestId
            _requestId = -1
            _queue = null
            queue.withdraw(id)
        }
    }

    function _sync() {
        if (!isPresented) {
            _withdraw()
            return
        }
        if (_requestId >= 0 && _queue === _windowQueue)
            return
        _withdraw()
        if (!_windowQueue)
            return
        _queue = _windowQueue
        _requestId = style === "confirmationDialog"
            ? _queue.showConfirmationDialog(title, titleVisible, message, _requestButtons(), showsCancel)
            : _queue.showAlert(title, message, _requestButtons())
    }

    onIsPresentedChanged: _sync()
    on_WindowQueueChanged: _sync()
    Component.onCompleted: _sync()
    Component.onDestruction: _withdraw()

    Connections {
        target: alert._queue
        function onAnswered(id, index) {
            if (id !== alert._requestId)
                return
            alert._requestId = -1
            alert._queue = null
            const chosen = index >= 0 ? alert.buttons[index] : undefined
            alert.isPresented = false
            if (chosen !== undefined && typeof chosen !== "string" && typeof chosen.action === "function")
                chosen.action()
            if (index >= 0)
                alert.triggered(index)
            alert.closed()
        }
    }
}
