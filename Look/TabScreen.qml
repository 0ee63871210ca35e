pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI
import Brivel.Look

/// A tab's screen: its name as the title over a scrolling page. A re-tap (the flag turning
/// true) scrolls the page to its top while it is on screen; the flag is then handed back.
AppScreen {
    id: root

    /// The tab's re-tap flag, as the main view holds it.
    property bool tappedTwice: false
    /// Asks the main view to set the flag back to false.
    signal tappedTwiceHandled()
    readonly property alias scrollView: scroll
    default property alias pageContent: page.data

    background: AppBackground {}
    contentIgnoresBottomInset: true

    onTappedTwiceChanged: {
        if (tappedTwice && isOnScreen && scroll.contentY > scroll.originY)
            scrollToTop.restart()
        // Handed back on the next turn: a second re-tap before then finds the flag still set.
        if (tappedTwice)
            // Qt.callLater is the Qt object's method, which qmllint 6.4 reads as a property.
            Qt.callLater(root.tappedTwiceHandled) // qmllint disable type
    }

    Flickable {
        id: scroll
        objectName: "tabScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height + 1, page.childrenRect.height + root.safeBottom)
        boundsBehavior: Flickable.DragOverBounds
        Item {
            id: page
            width: scroll.width
        }
    }

    ScrollToTopAnimation {
        id: scrollToTop
        flickable: scroll
    }
}
