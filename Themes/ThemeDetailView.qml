pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Core
import Brivel.Look
import Brivel.Gallery
import Brivel.Themes
import Brivel.UI

/// A theme's details: its description and featured examples, and the floating "Use this theme"
/// button, which pushes the album selection. Closes itself when the album selection reports
/// that the generation it showed was closed.
AppScreen {
    id: root
    objectName: "themeDetailView"

    /// The theme shown.
    required property theme theme
    /// Any change closes the screen; the album selection toggles it.
    property bool dismissTheme: false
    /// Example image addresses (a list of url); loaded on the first appearance when empty.
    property alias themeImages: vm.themeImages
    /// The screen's state (tests reach it).
    readonly property alias viewModel: vm

    title: vm.title
    background: AppBackground {}
    contentIgnoresBottomInset: true

    onAppeared: vm.appeared()
    onDismissThemeChanged: root.dismiss()

    ThemeDetailViewMV {
        id: vm
        manager: BrivelManager
        theme: root.theme
    }

    function useTheme() {
        if (!root.navigation || root.navigation.busy)
            return
        root.push(selectPetPage, { theme: root.theme })
    }

    Component {
        id: selectPetPage
        SelectPetView {
            onDismissThemeToggled: root.dismissTheme = !root.dismissTheme
        }
    }

    leading: BackBarButton {
        onClicked: root.dismiss()
    }

    Flickable {
        id: scroll
        objectName: "detailScroll"
        anchors.fill: parent
        anchors.topMargin: 16
        clip: true
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.DragOverBounds

        Column {
            id: column
            x: 16
            width: scroll.width - 32
            spacing: 12

            Text {
                objectName: "header"
                width: parent.width
                text: vm.header
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Look.type.body
                color: Look.textColor
            }
            RemotePhotosCollectionView {
                objectName: "examples"
                width: parent.width
                screen: root
                shareActivated: false
                images: vm.themeImages
            }
            // The last row scrolls clear of the floating button and the tab bar.
            Item {
                width: 1
                height: 110 + root.safeBottom
            }
        }
    }

    PrimaryButton {
        objectName: "useThemeButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40 + root.safeBottom
        scheme: "secondary"
        text: qsTr("Use this theme")
        onClicked: root.useTheme()
    }
}
