pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI

/// One screen of the app. On a NavigationStack it draws its bar (leading, principal and
/// trailing slots, inline or large title); its background fills everything, under the bar and
/// every safe-area edge; its content lies between the bar and the bottom inset. On a window wider
/// than a phone the content, the bar's slots and the large title keep a phone's column, centred.
///
/// Lifecycle: `appeared` when the screen comes on screen, `disappeared` when it leaves, once per
/// transition. A screen is on screen while its window is shown, its stack is active (its tab is
/// current, its cover presented), it is the top of its stack and no full-screen cover lies above.
///
/// Keys: the screen is a focus scope on its stack; Escape leaves it as its bar's back or close
/// button would, Alt+Left goes back.
FocusScope {
    id: root

    enum TitleDisplayMode { Automatic, Inline, Large }

    /// The title: large below the bar or inline in its centre.
    property string title
    /// Automatic: large on the root screen of a stack, inline above it.
    property int titleDisplayMode: AppScreen.Automatic
    /// Bar slots: the screen's items for them, placed in the bar side by side (a hidden one takes
    /// no room). Items in `principal` replace the inline title.
    property alias leading: leadingItems.data
    property alias principal: principalSlot.data
    property alias trailing: trailingSlot.data
    /// Shows the kit's back chevron in the leading slot (when that slot is empty and the screen is
    /// not the root); off by default, screens bring their own buttons.
    property bool backButtonVisible: false
    property bool navigationBarHidden: false
    /// Fills the whole screen; usually the app's background gradient.
    property Item background: null
    /// True: the content reaches the bottom edge (a list scrolling under the tab bar, padded by
    /// `safeBottom`); false: it stops above the bottom inset.
    property bool contentIgnoresBottomInset: false
    /// The widest the column of the content, the bar's slots and the large title may be: the
    /// stack's, or a phone's on a window of its own. The background is not held to it.
    property real maximumContentWidth: navigation ? navigation.maximumContentWidth : root.Presentation.maximumContentWidth
    /// The column's width and its left edge in the screen.
    readonly property real columnWidth: Math.min(width, maximumContentWidth)
    readonly property real columnX: Math.round((width - columnWidth) / 2)
    default property alias content: body.data
    readonly property alias contentItem: body

    /// The stack this screen is on, or null.
    readonly property NavigationStack navigation: root.parent as NavigationStack
    /// Where the screen is on its stack (0 is the root), or -1.
    readonly property int stackIndex: navigation ? navigation.indexOf(root) : -1
    /// The cover or sheet that shows this screen (either has `level`, `showing` and `dismiss()`);
    /// a sheet sets it on the screen it makes.
    property var presentation: navigation ? navigation.presentation : null
    readonly property int presentationLevel: presentation ? presentation.level : 0

    /// Insets the content keeps clear of: the system's top edge and the bar, and the system's
    /// bottom edge plus the floating tab bar (outside covers).
    readonly property real safeTop: navigation ? root.Presentation.safeAreaTop : 0
    readonly property real barHeight: navigation && !navigationBarHidden ? 44 + (showsLargeTitle ? 52 : 0) : 0
    readonly property real safeBottom: root.Presentation.safeAreaBottom + (navigation ? navigation.bottomBarInset : 0)
    readonly property bool showsLargeTitle: navigation !== null && !navigationBarHidden && title !== ""
        && (titleDisplayMode === AppScreen.Large
            || (titleDisplayMode === AppScreen.Automatic && root.stackIndex === 0))

    readonly property bool isOnScreen: _windowShown && _containerActive && _isTop && !_covered && !_destroying
    readonly property bool _windowShown: root.Window.window !== null
        && root.Window.visibility !== Window.Hidden && root.Window.visibility !== Window.Minimized
    readonly property bool _containerActive: navigation ? navigation.active
        : (presentation ? presentation.showing : root.visible)
    readonly property bool _isTop: navigation === null || navigation.currentItem === root
    readonly property bool _covered: root.Presentation.topCoverLevel > presentationLevel
    property bool _appeared: false
    property bool _destroying: false

    signal appeared()
    signal disappeared()

    /// Pushes a screen on this screen's stack; returns it (null without a stack).
    function push(component, properties) {
        return navigation ? navigation.push(component, properties || {}) : null
    }

    /// Leaves: pops this screen and those above it, or closes the cover or sheet whose root it
    /// is. Safe to call twice and during a transition.
    function dismiss() {
        if (navigation)
            navigation.dismissScreen(root)
        else if (presentation)
            presentation.dismiss()
    }

    // The bar's buttons that keys may press (those with a keyRole).
    function _keyButtons() {
        const buttons = []
        for (const slot of [leadingItems, trailingSlot, principalSlot]) {
            for (let i = 0; i < slot.children.length; ++i) {
                const button = slot.children[i] as BarButton
                if (button && button.keyRole !== "")
                    buttons.push(button)
            }
        }
        return buttons
    }
    // The bar's button of `role` that a key presses: visible and enabled; null when none.
    function _barButton(role) {
        return _keyButtons().find(b => b.keyRole === role && b.visible && b.enabled) || null
    }
    // Escape leaves as the bar's back button would, else as its close button would, and pops a
    // pushed screen that has neither; Alt+Left goes back. A bar button that is there but disabled
    // (an upload running) holds the screen.
    function _handleKey(event) {
        const escape = event.key === Qt.Key_Escape && event.modifiers === Qt.NoModifier
        const back = event.key === Qt.Key_Left && event.modifiers === Qt.AltModifier
        if (!escape && !back)
            return
        event.accepted = true
        if (!isOnScreen || (navigation !== null && navigation.busy))
            return
        const button = _barButton("back") || (escape ? _barButton("close") : null)
        if (button)
            button.clicked()
        else if (backButton.active || (stackIndex > 0 && _keyButtons().length === 0))
            dismiss()
        else
            event.accepted = false
    }
    Keys.onPressed: (event) => root._handleKey(event)

    function _syncLifecycle() {
        if (isOnScreen && !_appeared) {
            _appeared = true
            appeared()
        } else if (!isOnScreen && _appeared) {
            _appeared = false
            disappeared()
        }
    }

    function _placeBackground() {
        if (!background)
            return
        background.parent = backgroundHolder
        background.anchors.fill = backgroundHolder
    }

    // The screen leaving announces it at once and the one arriving a moment later, so a
    // transition always reads "disappeared, then appeared".
    // Qt.callLater is the Qt object's method, which qmllint 6.4 reads as a property.
    onIsOnScreenChanged: isOnScreen ? Qt.callLater(root._syncLifecycle) : _syncLifecycle() // qmllint disable type
    onBackgroundChanged: _placeBackground()
    Component.onCompleted: {
        _placeBackground()
        if (isOnScreen)
            Qt.callLater(root._syncLifecycle) // qmllint disable type
    }
    Component.onDestruction: {
        _destroying = true
        _syncLifecycle()
    }

    Item {
        id: backgroundHolder
        anchors.fill: parent
    }

    // Under the column: a wheel step beside it (on a window wider than a phone) or between its
    // edge and the content scrolls the content, as one over the content would.
    MarginWheelArea {
        anchors.fill: parent
        column: body
    }

    Item {
        id: body
        objectName: "screenContent"
        x: root.columnX
        width: root.columnWidth
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: root.safeTop + root.barHeight
        anchors.bottomMargin: root.contentIgnoresBottomInset ? 0 : root.safeBottom
    }

    Text {
        id: largeTitle
        objectName: "largeTitle"
        visible: root.showsLargeTitle
        x: root.columnX + 16
        y: root.safeTop + 44
        width: root.columnWidth - 32
        height: 52
        verticalAlignment: Text.AlignVCenter
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: root.Presentation.navigationBar.largeTitleColor
        font: root.Presentation.navigationBar.largeTitleFont
    }

    Item {
        id: bar
        objectName: "navigationBar"
        visible: root.navigation !== null && !root.navigationBarHidden
        x: root.columnX
        y: root.safeTop
        width: root.columnWidth
        height: 44

        // Across the whole screen, under the system's top edge too.
        Rectangle {
            x: -root.columnX
            y: -root.safeTop
            width: root.width
            height: parent.height + root.safeTop
            color: root.Presentation.navigationBar.backgroundColor
        }

        Row {
            id: leadingSlot
            objectName: "leadingSlot"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter

            Row {
                id: leadingItems
            }

            // By address: the chevron's file, and the shapes module it draws with, load with the
            // first screen that shows it.
            Loader {
                id: backButton
                active: leadingItems.children.length === 0 && root.backButtonVisible && root.stackIndex > 0
                source: active ? Qt.resolvedUrl("BackButton.qml") : ""
                onLoaded: {
                    backButton.item.objectName = "backButton"
                    // The loader's item is typed as a plain object.
                    backButton.item.clicked.connect(root.dismiss) // qmllint disable type
                }
            }
        }

        Row {
            id: principalSlot
            objectName: "principalSlot"
            anchors.centerIn: parent
        }

        Text {
            id: inlineTitle
            objectName: "inlineTitle"
            anchors.centerIn: parent
            visible: principalSlot.children.length === 0 && !root.showsLargeTitle && root.title !== ""
            width: Math.min(implicitWidth, bar.width - 2 * Math.max(leadingSlot.width, trailingSlot.width) - 16)
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            color: root.Presentation.navigationBar.titleColor
            font: root.Presentation.navigationBar.titleFont
        }

        Row {
            id: trailingSlot
            objectName: "trailingSlot"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
        }
    }

}
