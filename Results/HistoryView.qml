pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brivel.Core
import Brivel.Look
import Brivel.Results
import Brivel.UI
import Brivel.Themes

/// The History tab: the user's generations, newest first, as cards; a card pushes its
/// generation's screen on this tab's stack. Nothing shows while the list is not loaded, "No
/// generations yet !" when it is empty. A re-tap (the flag turning true) scrolls the list to
/// its top while this screen is on screen; the flag is then handed back.
AppScreen {
    id: root

    /// The tab's re-tap flag, as the main view holds it.
    property bool tappedTwice: false
    /// Asks the main view to set the flag back to false.
    signal tappedTwiceHandled()

    readonly property alias viewModel: vm
    readonly property alias list: cards

    title: qsTr("Generations")
    background: AppBackground {}
    contentIgnoresBottomInset: true

    HistoryViewMV {
        id: vm
        manager: BrivelManager
    }

    onTappedTwiceChanged: {
        if (!tappedTwice)
            return
        if (isOnScreen && cards.visible && cards.contentY > cards.originY - cards.topMargin)
            scrollToTop.restart()
        // Handed back on the next turn: a second re-tap before then finds the flag still set.
        // Qt.callLater is the Qt object's method, which qmllint 6.4 reads as a property.
        Qt.callLater(root.tappedTwiceHandled) // qmllint disable type
    }

    /// Pushes the screen of the generation at `row`.
    function open(row) {
        const generation = vm.generations.record(row)
        if (generation)
            push(Qt.resolvedUrl("../Themes/GenerationView.qml"),
                 { generation: generation, generationRequested: false, showCloseButton: false })
    }

    Text {
        objectName: "emptyText"
        visible: vm.generations.loaded && vm.generations.count === 0
        anchors.centerIn: parent
        text: qsTr("No generations yet !")
        color: Look.textColor
        font.pixelSize: 17
    }

    ListView {
        id: cards
        objectName: "generationList"
        visible: vm.generations.count > 0
        anchors.fill: parent
        topMargin: 20
        bottomMargin: 40 + root.safeBottom
        spacing: 10
        model: vm.generations
        boundsBehavior: Flickable.DragOverBounds
        cacheBuffer: 400
        reuseItems: true

        ScrollBar.vertical: ScrollBar {
            objectName: "historyScrollBar"
            policy: ScrollBar.AsNeeded
        }

        delegate: MouseArea {
            id: entry
            required property int index
            required property string generationId
            // Read so that a change of any shown field rebuilds the card's record.
            required property string status
            required property string themeName
            required property var createdAt
            required property var outputImageUrls

            objectName: "generationCard_" + generationId
            x: 20
            width: cards.width - 40
            height: card.implicitHeight
            onClicked: root.open(index)
            // The keys as a button's: the mouse area's own clicked() carries a mouse event.
            activeFocusOnTab: true
            Keys.onPressed: (event) => {
                if ((event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                        && !event.isAutoRepeat) {
                    event.accepted = true
                    root.open(index)
                }
            }

            GenerationCardView {
                id: card
                anchors.fill: parent
                generation: {
                    void [entry.status, entry.themeName, entry.createdAt, entry.outputImageUrls]
                    return vm.generations.record(entry.index)
                }
            }
            FocusRing {
                target: entry
                anchors.fill: parent
                anchors.margins: -4
                radius: 24
                border.color: Look.textColor
            }
        }
    }

    ScrollToTopAnimation {
        id: scrollToTop
        flickable: cards
    }
}
