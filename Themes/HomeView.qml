pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI
import Brivel.Look
import Brivel.Core
import Brivel.Themes

/// The Home tab: the filter chips over the theme cards of the selected chip, the menu, and
/// onboarding presented over the screen on every appearance while the user is not onboarded.
/// A re-tap of the tab (the flag turning true) scrolls the list to its top while the screen is
/// displayed; the flag is handed back in every case.
AppScreen {
    id: root

    /// The tab's re-tap flag, as the main view holds it.
    property bool tappedTwice: false
    /// Asks the main view to set the flag back to false.
    signal tappedTwiceHandled()
    /// The store's review request, for onboarding.
    property var requestReview: null

    readonly property alias viewModel: vm
    /// The onboarding cover; null until it is first presented.
    readonly property QtObject onboarding: onboardingCover.item
    readonly property alias themeList: list
    readonly property alias filterBar: filterBar
    // The loader's item is typed as a plain object.
    readonly property bool isMenuPresented: menu.item !== null && menu.item.isPresented // qmllint disable type

    title: vm.title
    background: AppBackground {}
    contentIgnoresBottomInset: true

    principal: Text {
        objectName: "homeTitle"
        text: vm.appName
        font: Look.type.button
        color: Look.textColor
    }
    trailing: BarButton {
        objectName: "menuButton"
        implicitWidth: 50
        implicitHeight: 50
        contentItem: AppIcon {
            name: "options"
            renderingMode: "template"
            color: Look.textColor
            fillMode: Image.Pad
        }
        onClicked: root.openMenu()
    }

    HomeViewMV {
        id: vm
        manager: BrivelManager
        analytics: AnalyticsManager
        linkOpener: LinkOpener
        onListRenewed: root.scrollListToTop()
    }

    onAppeared: vm.appeared()
    onDisappeared: vm.disappeared()
    onTappedTwiceChanged: {
        if (tappedTwice && vm.isViewDisplayed)
            scrollListToTop()
        // Handed back on the next turn: a second re-tap before then finds the flag still set.
        if (tappedTwice)
            // Qt.callLater is the Qt object's method, which qmllint 6.4 reads as a property.
            Qt.callLater(root.tappedTwiceHandled) // qmllint disable type
    }

    function scrollListToTop() {
        if (!list.visible)
            return
        // Rows may have just changed: lay them out first, so the top is where it will stay.
        list.forceLayout()
        if (list.contentY > list.originY - list.topMargin)
            scrollToTop.restart()
    }

    function openMenu() {
        vm.menuTapped()
        // The list comes back a JavaScript array, which Qt 6.4's type information does not know.
        const dialog = menu.load()
        dialog.buttons = vm.menuActions().map(entry => ({ text: entry.text, action: () => vm.chooseMenuAction(entry.key) })) // qmllint disable type
        dialog.isPresented = true
    }

    function openTheme(theme) {
        root.push(Qt.resolvedUrl("ThemeDetailView.qml"), { theme: theme, dismissTheme: false, themeImages: [] })
    }

    // A row rather than a horizontal ListView: a ListView moves its first chip out of sight when
    // chips arrive while it lays out, and the bar is never longer than a few screens.
    Flickable {
        id: filterBar
        objectName: "filterBar"
        /// Number of chips.
        readonly property int count: chipRepeater.count
        /// The chip at `index`, or null.
        function itemAtIndex(index) { return chipRepeater.itemAt(index) }

        width: parent.width
        height: 50
        leftMargin: 16
        rightMargin: 16
        contentWidth: chipRow.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        SidewaysWheel.enabled: true

        Row {
            id: chipRow
            height: filterBar.height
            spacing: 12

            Repeater {
                id: chipRepeater
                model: vm.filters

                delegate: Item {
                    id: slot
                    required property string collectionId
                    required property string name
                    readonly property bool selected: collectionId === vm.selectedFilterId
                    readonly property alias text: label.text
                    objectName: "filterChip_" + collectionId
                    width: chip.width
                    height: filterBar.height
                    activeFocusOnTab: true
                    signal clicked()
                    onClicked: vm.selectFilter(slot.collectionId)

                    Rectangle {
                        id: chip
                        objectName: "chipBackground"
                        anchors.verticalCenter: parent.verticalCenter
                        width: label.implicitWidth + 24
                        height: label.implicitHeight + 24
                        radius: 16
                        color: slot.selected ? "white" : Qt.rgba(1, 1, 1, 0.1)

                        Text {
                            id: label
                            objectName: "chipText"
                            anchors.centerIn: parent
                            text: vm.filterTitle(slot.name)
                            textFormat: Text.PlainText
                            font.pixelSize: 17
                            color: slot.selected ? Look.accentColor : "white"
                        }
                    }
                    FocusRing {
                        target: slot
                        anchors.fill: chip
                        anchors.margins: -3
                        radius: chip.radius + 3
                        border.color: Look.textColor
                    }
                    TapHandler {
                        onTapped: slot.clicked()
                    }
                }
            }

            add: Transition {
                NumberAnimation { property: "y"; from: -filterBar.height; to: 0; duration: 250; easing.type: Easing.OutCubic }
            }
            move: Transition {
                NumberAnimation { property: "x"; duration: 250; easing.type: Easing.OutCubic }
            }
        }
    }

    Text {
        id: waiting
        objectName: "waitingText"
        anchors.top: filterBar.bottom
        anchors.topMargin: 8
        x: 16
        width: parent.width - 32
        visible: vm.themes.count === 0
        text: vm.waitingText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 17
        color: Look.textColor
    }

    ListView {
        id: list
        objectName: "themeList"
        anchors.top: filterBar.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: vm.themes.count > 0
        clip: true
        spacing: 10
        topMargin: 20
        bottomMargin: 40 + root.safeBottom
        model: vm.themes

        delegate: Item {
            id: cell
            required property int index
            required property string themeId
            required property string name
            required property string description
            required property url firstSampleImageUrl
            // The record again whenever a field the card shows changes.
            readonly property var theme: {
                void cell.name
                void cell.description
                void cell.firstSampleImageUrl
                return vm.themes.record(cell.index)
            }
            objectName: "themeCell_" + themeId
            x: 20
            width: list.width - 40
            height: card.implicitHeight
            activeFocusOnTab: true
            signal clicked()
            onClicked: root.openTheme(cell.theme)

            ThemeCardView {
                id: card
                objectName: "themeCard"
                anchors.fill: parent
                theme: cell.theme
            }
            FocusRing {
                target: cell
                anchors.fill: parent
                anchors.margins: -4
                radius: 24
                border.color: Look.textColor
            }
            TapHandler {
                onTapped: cell.clicked()
            }
        }
    }

    // A live update reorders the cards in place; the list keeps how far it is scrolled from its
    // top. The view itself keeps the cards on screen where they were, and as cards move out from
    // above them its top drifts until the list jumps back to it.
    Connections {
        target: vm.themes
        property real offset: 0
        property bool moving: false
        function onUpdateStarted() {
            offset = list.contentY - list.originY
            moving = list.moving
        }
        function onUpdateFinished() {
            if (moving || !list.visible)
                return
            list.forceLayout()
            const top = list.originY - list.topMargin
            const bottom = Math.max(top, list.originY + list.contentHeight + list.bottomMargin - list.height)
            list.contentY = Math.min(Math.max(list.originY + offset, top), bottom)
        }
    }

    ScrollToTopAnimation {
        id: scrollToTop
        flickable: list
    }

    // The list's scroll bar shows only once the list moves: its file, and the templates it is
    // made with, load on the engine's loader thread beside the first frame instead of before it.
    readonly property Component _scrollBar: Qt.createComponent(Qt.resolvedUrl("../UI/ListScrollBar.qml"),
                                                               Component.Asynchronous)
    property bool _scrollBarMade: false
    function _makeScrollBar() {
        if (_scrollBarMade || _scrollBar.status === Component.Loading || _scrollBar.status === Component.Null)
            return
        _scrollBarMade = true
        if (_scrollBar.status === Component.Ready)
            _scrollBar.incubateObject(list, { objectName: "themeListScrollBar", flickable: list })
        else
            console.warn(_scrollBar.errorString())
    }
    Connections {
        target: root._scrollBar
        function onStatusChanged() { root._makeScrollBar() }
    }
    Component.onCompleted: _makeScrollBar()

    // The menu and the onboarding cover are made, their files loaded, when first presented.
    // No cancel button: an action or a tap outside closes it.
    LoadedOnUse {
        id: menu
        file: Qt.resolvedUrl("../UI/ConfirmationDialog.qml")
        properties: ({ objectName: "homeMenu", title: qsTr("Menu"), showsCancel: false })
    }

    LoadedOnUse {
        id: onboardingCover
        needed: vm.onboardingPresented
        file: Qt.resolvedUrl("../UI/FullScreenCover.qml")
        properties: ({
            objectName: "onboardingCover",
            // By address: its file loads only when it is presented.
            content: Qt.resolvedUrl("OnboardingView.qml"),
            contentProperties: { requestReview: root.requestReview }
        })
    }
    PresentationBinding {
        target: onboardingCover.item
        presented: vm.onboardingPresented
        onDismissed: vm.onboardingPresented = false
    }
}
