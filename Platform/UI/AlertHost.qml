pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI
import QtQuick.Controls

/// Shows the head of a window's alert queue above every cover and sheet. Made by the window's
/// presentation context when its queue first has an alert, or placed in a window by hand.
Item {
    id: host

    required property PresentationContext context
    readonly property AlertQueue queue: context ? context.alerts : null
    /// The head of the queue; the empty request (id 0) when none waits.
    readonly property alertRequest request: queue ? queue.current : _none
    readonly property bool dark: context ? context.colorScheme === "dark" : false
    /// The request on screen (or closing); the empty request (id 0) when none.
    property alertRequest shown
    // The empty request, to assign; never assigned itself (a read-only one needs a value).
    property alertRequest _none
    property int _chosen: -1

    SystemLook {
        id: look
        dark: host.dark
    }

    Component.onCompleted: {
        if (context)
            context.registerAlertHost(host)
        // Made for an alert that waits already.
        _sync()
    }

    onRequestChanged: _sync()

    function _sync() {
        if (popup.visible) {
            // The request on screen was taken back: close it; the next one follows.
            if (shown.id !== 0 && request.id !== shown.id && queue && !queue.contains(shown.id)) {
                _chosen = -2
                popup.close()
            }
            return
        }
        if (request.id === 0)
            return
        shown = request
        _chosen = -1
        popup.open()
    }

    function choose(index) {
        // One answer a request: a second key or click while it fades out changes nothing.
        if ((!popup.opened && !popup.visible) || _answering)
            return
        _answering = true
        _chosen = index
        popup.close()
    }
    property bool _answering: false

    function _buttonColor(role) {
        return role === "destructive" ? look.alertDestructive : look.accent
    }

    /// The button that Return presses and that has the focus when the request shows: an action
    /// sheet's Cancel (its actions may destroy: none is pressed by a key unasked); else the first
    /// button of the default role; else the cancel button (a destructive action is never the
    /// default). An index into the request's buttons; -1 for an action sheet's own Cancel.
    function defaultIndex(request) {
        const buttons = request.buttons
        if (_hasCancel(request))
            return cancelIndex(request)
        for (let i = 0; i < buttons.length; ++i)
            if (buttons[i].role === "default")
                return i
        return cancelIndex(request)
    }
    /// The button that Escape presses: the cancel button; an alert's only button when it just
    /// informs. An action sheet always closes on Escape, as on a tap outside: -1 for its own
    /// Cancel, or for no action when it has none. -2 when there is no way to cancel.
    function cancelIndex(request) {
        const buttons = request.buttons
        for (let i = 0; i < buttons.length; ++i)
            if (buttons[i].role === "cancel")
                return i
        if (request.style === "confirmationDialog")
            return -1
        return buttons.length === 1 ? 0 : -2
    }
    // An action sheet with a Cancel button, of the caller's or its own.
    function _hasCancel(request) {
        if (request.style !== "confirmationDialog")
            return false
        return request.showsCancel || request.buttons.some(b => b.role === "cancel")
    }

    // The shown request's buttons in the order Tab visits them; each has `choiceIndex`.
    function _keyButtons() {
        return content.body ? content.body.keyButtons() : []
    }
    function _focusButton(index, reason) {
        for (const button of _keyButtons()) {
            if (button.choiceIndex === index) {
                button.forceActiveFocus(reason)
                return
            }
        }
    }
    function _focusedIndex() {
        for (const button of _keyButtons())
            if (button.activeFocus)
                return button.choiceIndex
        return -3
    }
    function _moveFocus(step) {
        const buttons = _keyButtons()
        if (buttons.length === 0)
            return
        let at = buttons.findIndex(b => b.activeFocus)
        at = at < 0 ? (step > 0 ? 0 : buttons.length - 1) : (at + step + buttons.length) % buttons.length
        buttons[at].forceActiveFocus(step > 0 ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
    function _handleKey(event) {
        switch (event.key) {
        case Qt.Key_Return:
        case Qt.Key_Enter: {
            // The focused button, which starts as the default one.
            const focused = _focusedIndex()
            const index = focused !== -3 ? focused : defaultIndex(shown)
            if (index !== -2)
                choose(index)
            break
        }
        case Qt.Key_Escape: {
            const index = cancelIndex(shown)
            if (index !== -2)
                choose(index)
            break
        }
        case Qt.Key_Tab:
            _moveFocus(1)
            break
        case Qt.Key_Backtab:
            _moveFocus(-1)
            break
        default:
            return
        }
        event.accepted = true
    }


    Popup {
        id: popup
        objectName: "alertPopup"
        parent: Overlay.overlay
        z: 10000
        modal: true
        dim: true
        focus: true
        padding: 0
        // Escape is the keys' own: see _handleKey.
        closePolicy: host.shown.style === "confirmationDialog"
            ? Popup.CloseOnPressOutside : Popup.NoAutoClose
        readonly property bool sheetStyle: host.shown.style === "confirmationDialog"
        width: sheetStyle ? (parent ? Math.min(parent.width, host.Presentation.maximumContentWidth) - 16 : 0) : 270
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (sheetStyle ? parent.height - height - 8 - host.context.safeArea.bottom
                                : (parent.height - height) / 2) : 0
        background: PressBarrier {}

        Overlay.modal: Rectangle { color: look.strongDimming }

        onOpened: host._focusButton(host.defaultIndex(host.shown), Qt.PopupFocusReason)
        onClosed: {
            // The id, not the request: a value read from a property follows the property.
            const id = host.shown.id
            const chosen = host._chosen
            host.shown = host._none
            host._chosen = -1
            host._answering = false
            if (id !== 0 && chosen !== -2 && host.queue)
                host.queue.answer(id, chosen)
            Qt.callLater(host._sync)
        }

        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
            NumberAnimation { property: "scale"; from: popup.sheetStyle ? 1 : 1.1; to: 1; duration: 150 }
        }
        exit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120 }
        }

        // Sized as a Loader sizes itself and its item: Qt 6.4's Loader makes no bound component,
        // a Repeater's delegate is one.
        contentItem: FocusScope {
            id: content
            /// The alert card or the action sheet; both list their buttons (keyButtons()).
            readonly property var body: _body
            property Item _body: null
            implicitWidth: _body ? _body.implicitWidth : 0
            implicitHeight: _body ? _body.implicitHeight : 0
            focus: true
            Keys.onPressed: (event) => host._handleKey(event)
            Repeater {
                model: 1
                delegate: popup.sheetStyle ? actionSheet : alertCard
                onItemAdded: (index, item) => content._body = item
                onItemRemoved: (index, item) => {
                    if (content._body === item)
                        content._body = null
                }
            }
        }
    }

    Component {
        id: alertCard
        Rectangle {
            id: card
            objectName: "alertCard"
            width: content.width
            height: content.height
            readonly property var buttons: host.shown.buttons
            // Two buttons side by side only when each text fits its half; else one a row.
            readonly property bool sideBySide: buttons.length === 2
                && buttons.every(b => (b.role === "cancel" ? boldMetrics : plainMetrics).advanceWidth(b.text) <= implicitWidth / 2 - 16)
            implicitWidth: 270
            implicitHeight: texts.implicitHeight + 40 + buttonArea.height
            radius: 14
            color: look.alertFill

            FontMetrics { id: plainMetrics; font.pixelSize: look.bodySize }
            FontMetrics { id: boldMetrics; font.pixelSize: look.bodySize; font.weight: Font.DemiBold }

            Column {
                id: texts
                x: 16
                y: 20
                width: parent.width - 32
                spacing: 4
                Text {
                    objectName: "alertTitle"
                    width: parent.width
                    visible: text !== ""
                    text: host.shown.title
                    textFormat: Text.PlainText
                    color: look.label
                    font.pixelSize: look.bodySize
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
                Text {
                    objectName: "alertMessage"
                    width: parent.width
                    visible: text !== ""
                    text: host.shown.message
                    textFormat: Text.PlainText
                    color: look.label
                    font.pixelSize: look.footnoteSize
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
            }

            function keyButtons() {
                const list = []
                for (let i = 0; i < buttonRepeater.count; ++i)
                    list.push(buttonRepeater.itemAt(i))
                return list
            }

            Item {
                id: buttonArea
                anchors.bottom: parent.bottom
                width: parent.width
                height: card.sideBySide ? 44 : 44 * card.buttons.length

                Repeater {
                    id: buttonRepeater
                    model: card.buttons
                    delegate: AbstractButton {
                        id: button
                        required property var modelData
                        required property int index
                        readonly property int choiceIndex: index
                        readonly property bool sideBySide: card.sideBySide
                        focusPolicy: Qt.TabFocus
                        // Before Qt's focus chain, which would lead Tab out of the alert.
                        Keys.onPressed: (event) => host._handleKey(event)
                        objectName: "alertButton" + index
                        text: modelData.text
                        x: sideBySide ? index * buttonArea.width / 2 : 0
                        y: sideBySide ? 0 : index * 44
                        width: sideBySide ? buttonArea.width / 2 : buttonArea.width
                        height: 44
                        onClicked: host.choose(index)
                        background: Rectangle {
                            color: button.down ? look.alertSeparator : "transparent"
                            Rectangle { width: parent.width; height: 1; color: look.alertSeparator }
                            Rectangle {
                                visible: button.sideBySide && button.index === 1
                                width: 1; height: parent.height; color: look.alertSeparator
                            }
                            FocusRing {
                                anchors { fill: parent; margins: 3 }
                                border.color: look.accent
                                target: button
                            }
                        }
                        contentItem: Text {
                            text: button.text
                            textFormat: Text.PlainText
                            color: host._buttonColor(button.modelData.role)
                            font.pixelSize: look.bodySize
                            font.weight: button.modelData.role === "cancel" ? Font.DemiBold : Font.Normal
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }

    /// An action sheet's Cancel, in a group of its own.
    component SheetCancel: Rectangle {
        id: cancelGroup
        required property var entry
        readonly property alias button: cancelButton
        height: 57
        radius: 14
        // Opaque: the page's own buttons below it never show through.
        color: look.alertOpaqueFill
        SheetButton { id: cancelButton; entry: cancelGroup.entry }
    }

    component SheetButton: AbstractButton {
        id: button
        /// {text, role, index}: index into the request's buttons, -1 for the own Cancel.
        required property var entry
        /// A line above the button: between actions and below a header.
        property bool showsSeparator: false
        readonly property int choiceIndex: entry.index
        objectName: entry.role === "cancel" ? "actionSheetCancel" : "actionSheetButton" + entry.index
        width: parent ? parent.width : 0
        height: 57
        focusPolicy: Qt.TabFocus
        Keys.onPressed: (event) => host._handleKey(event)
        text: entry.text
        onClicked: host.choose(entry.index)
        background: Rectangle {
            color: button.down ? look.alertSeparator : "transparent"
            Rectangle {
                visible: button.showsSeparator
                width: parent.width
                height: 1
                color: look.alertSeparator
            }
            FocusRing {
                anchors { fill: parent; margins: 3 }
                border.color: look.accent
                target: button
            }
        }
        contentItem: Text {
            text: button.text
            textFormat: Text.PlainText
            color: host._buttonColor(button.entry.role)
            font.pixelSize: look.title3Size
            font.weight: button.entry.role === "cancel" ? Font.DemiBold : Font.Normal
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }

    Component {
        id: actionSheet
        Column {
            id: sheet
            objectName: "actionSheet"
            width: content.width
            height: content.height
            spacing: 8
            readonly property var requestButtons: host.shown.buttons
            readonly property var actions: {
                const list = []
                for (let i = 0; i < requestButtons.length; ++i)
                    if (requestButtons[i].role !== "cancel")
                        list.push({ text: requestButtons[i].text, role: requestButtons[i].role, index: i })
                return list
            }
            // null: neither a cancel button of the caller's nor one of its own.
            readonly property var cancelAction: {
                for (let i = 0; i < requestButtons.length; ++i)
                    if (requestButtons[i].role === "cancel")
                        return { text: requestButtons[i].text, role: "cancel", index: i }
                if (!host.shown.showsCancel)
                    return null
                return { text: qsTr("Cancel"), role: "cancel", index: -1 }
            }
            /// The group of the Cancel button while there is one (a SheetCancel).
            property var cancelGroup: null
            readonly property bool titleShown: host.shown.titleVisible && host.shown.title !== ""

            function keyButtons() {
                const list = []
                for (let i = 0; i < actionRepeater.count; ++i)
                    list.push(actionRepeater.itemAt(i))
                if (sheet.cancelGroup)
                    list.push(sheet.cancelGroup.button)
                return list
            }
            readonly property bool messageShown: host.shown.message !== ""

            Rectangle {
                width: sheet.width
                height: group.height
                radius: 14
                color: look.alertFill
                clip: true
                Column {
                    id: group
                    width: parent.width
                    Item {
                        visible: sheet.titleShown || sheet.messageShown
                        width: parent.width
                        height: visible ? header.implicitHeight + 28 : 0
                        Column {
                            id: header
                            anchors.centerIn: parent
                            width: parent.width - 32
                            spacing: 2
                            Text {
                                objectName: "actionSheetTitle"
                                width: parent.width
                                visible: sheet.titleShown
                                text: host.shown.title
                                textFormat: Text.PlainText
                                color: look.alertSecondaryLabel
                                font.pixelSize: look.footnoteSize
                                font.weight: Font.DemiBold
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                            }
                            Text {
                                objectName: "actionSheetMessage"
                                width: parent.width
                                visible: sheet.messageShown
                                text: host.shown.message
                                textFormat: Text.PlainText
                                color: look.alertSecondaryLabel
                                font.pixelSize: look.footnoteSize
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                    Repeater {
                        id: actionRepeater
                        model: sheet.actions
                        delegate: SheetButton {
                            required property var modelData
                            required property int index
                            entry: modelData
                            showsSeparator: index > 0 || sheet.titleShown || sheet.messageShown
                        }
                    }
                }
            }

            Repeater {
                id: cancelRepeater
                model: sheet.cancelAction !== null ? 1 : 0
                onItemAdded: (index, item) => sheet.cancelGroup = item
                onItemRemoved: (index, item) => {
                    if (sheet.cancelGroup === item)
                        sheet.cancelGroup = null
                }
                delegate: SheetCancel {
                    width: sheet.width
                    entry: sheet.cancelAction
                }
            }
        }
    }
}
