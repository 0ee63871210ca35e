pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI
import Brivel.Look
import Brivel.App
import Brivel.Results
import Brivel.Themes

/// The root screen: the three tabs, each a navigation stack made when first shown that keeps its
/// state, under a floating tab bar. The selection is the shared "selectedTab" setting.
Item {
    id: root

    /// The standard settings store.
    required property var settings
    /// The store's review request, for onboarding.
    property var requestReview: null
    readonly property alias model: vm
    readonly property alias homeScreen: homeStack.currentItem
    readonly property alias historyScreen: historyStack.currentItem
    readonly property alias albumsScreen: albumsStack.currentItem

    readonly property real barHeight: 70
    readonly property real barBottom: Math.max(root.Presentation.safeAreaBottom, 12)

    MainViewMV {
        id: vm
        settings: root.settings
    }

    Binding {
        target: root.Presentation.context ? root.Presentation.context.safeArea : null
        when: root.Presentation.context !== null
        property: "tabBar"
        value: root.barHeight + root.barBottom - root.Presentation.safeAreaBottom + 8
    }

    Item {
        id: tabs
        anchors.fill: parent

        // Each tab's screens are made, and their files loaded, the first time the tab shows.
        NavigationStack {
            id: homeStack
            objectName: "homeStack"
            anchors.fill: parent
            visible: vm.visibleTab === TabItems.Home
            // The shown tab's screens have the keys.
            focus: visible
            rootComponent: visible || depth > 0 ? Qt.resolvedUrl("../Themes/HomeView.qml") : null
            rootProperties: ({
                objectName: "homeScreen",
                requestReview: root.requestReview,
                tappedTwice: Qt.binding(() => vm.tappedHomeTwice)
            })
        }
        NavigationStack {
            id: historyStack
            objectName: "historyStack"
            anchors.fill: parent
            visible: vm.visibleTab === TabItems.Generations
            focus: visible
            rootComponent: visible || depth > 0 ? Qt.resolvedUrl("../Results/HistoryView.qml") : null
            rootProperties: ({
                objectName: "historyScreen",
                tappedTwice: Qt.binding(() => vm.tappedHistoryTwice)
            })
        }
        NavigationStack {
            id: albumsStack
            objectName: "albumsStack"
            anchors.fill: parent
            visible: vm.visibleTab === TabItems.Albums
            focus: visible
            rootComponent: visible || depth > 0 ? Qt.resolvedUrl("../Results/AlbumsView.qml") : null
            rootProperties: ({
                objectName: "albumsScreen",
                tappedTwice: Qt.binding(() => vm.tappedAlbumsTwice)
            })
        }
        Connections {
            target: homeStack.depth > 0 ? homeStack.get(0) : null
            function onTappedTwiceHandled() { vm.tappedHomeTwice = false }
        }
        Connections {
            target: historyStack.depth > 0 ? historyStack.get(0) : null
            function onTappedTwiceHandled() { vm.tappedHistoryTwice = false }
        }
        Connections {
            target: albumsStack.depth > 0 ? albumsStack.get(0) : null
            function onTappedTwiceHandled() { vm.tappedAlbumsTwice = false }
        }
    }

    Item {
        id: bar
        objectName: "tabBar"
        // Within the screens' column on a wide window, 20 points in from its edges.
        width: Math.min(root.width, homeStack.maximumContentWidth) - 40
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.barBottom
        height: root.barHeight

        // The bar floats over the tabs' content: a press on it goes no further down.
        MouseArea {
            objectName: "tabBarTapShield"
            anchors.fill: parent
        }

        // The material: what lies behind the bar, rendered small (the first half of the blur) and
        // blurred in the bar's capsule, under a dark or light veil.
        ShaderEffectSource {
            id: behind
            anchors.fill: parent
            sourceItem: tabs
            sourceRect: Qt.rect(bar.x, bar.y, bar.width, bar.height)
            textureSize.width: Math.ceil(bar.width / 8)
            textureSize.height: Math.ceil(bar.height / 8)
            smooth: true
            visible: false
        }
        ShaderEffect {
            objectName: "tabBarMaterial"
            anchors.fill: parent
            readonly property var source: behind
            readonly property size itemSize: Qt.size(width, height)
            readonly property real radius: 35
            readonly property size sampleStep: Qt.size(2 / behind.textureSize.width, 2 / behind.textureSize.height)
            fragmentShader: "qrc:/qt/qml/Brivel/App/shaders/tabbarmaterial.frag.qsb"
        }
        // Drawn on its own so the bar still shows where effects are not rendered (software).
        Rectangle {
            objectName: "tabBarVeil"
            anchors.fill: parent
            radius: 35
            color: Look.tabBarVeilColor
        }

        Row {
            anchors.fill: parent
            Repeater {
                // Qt 6.4's type information reads the returned list of ints as one int.
                model: vm.tabs().length // qmllint disable type
                Item {
                    id: slot
                    required property int index
                    readonly property int modelData: vm.tabs()[index]
                    readonly property bool selected: vm.selectedTab === modelData
                    width: bar.width / 3
                    height: bar.height
                    activeFocusOnTab: true
                    signal clicked()
                    onClicked: vm.tap(slot.modelData)

                    Rectangle {
                        objectName: "tabButton" + slot.modelData
                        readonly property bool selected: slot.selected
                        anchors.centerIn: parent
                        width: 60
                        height: 60
                        radius: 30
                        color: slot.selected ? "white" : "transparent"

                        AppIcon {
                            objectName: "tabIcon"
                            anchors.centerIn: parent
                            name: vm.iconName(slot.modelData)
                            renderingMode: "template"
                            color: slot.selected ? Look.selectedTabIconColor : Look.tabIconColor
                        }
                        FocusRing {
                            target: slot
                            anchors.fill: parent
                            anchors.margins: -3
                            radius: width / 2
                            border.color: Look.textColor
                        }
                        TapHandler {
                            // Takes the press for itself, so the content under the bar is not tapped.
                            gesturePolicy: TapHandler.ReleaseWithinBounds
                            onTapped: slot.clicked()
                        }
                    }
                }
            }
        }
    }
}
