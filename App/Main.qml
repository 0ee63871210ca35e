pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI
import Brivel.Look
import Brivel.App

/// The app's window: the main view in the flavour's colour scheme and accent colour, with the
/// window's alerts, notification banners, the system's notification settings page and the
/// store's rating prompt above everything.
AppWindow {
    id: window

    /// The app: alerts, settings, notification centre, store review.
    required property BrivelApp app

    title: window.app.appName
    colorScheme: Look.colorScheme
    alerts: window.app.alerts
    color: Look.backgroundTop
    // The accent of every control that keeps the style's own colours: text selections and focus
    // frames (highlight), busy indicators, switches and progress bars (dark). Popups inherit it.
    palette.highlight: Look.accentColor
    palette.dark: Look.accentColor

    MainView {
        id: mainView
        objectName: "mainView"
        anchors.fill: parent
        settings: window.app.standardSettings
        requestReview: window.app.storeReview
    }

    // Each made, its file loaded, when it first shows.
    LoadedOnUse {
        objectName: "notificationBannerLoader"
        needed: window.app.notificationCenter.bannerVisible
        file: Qt.resolvedUrl("../UI/NotificationBanner.qml")
        properties: ({
            center: window.app.notificationCenter,
            appName: window.title,
            textColor: Look.textColor,
            fillColor: Look.bannerFillColor,
            titleFont: Look.type.bannerTitle,
            bodyFont: Look.type.caption
        })
    }

    LoadedOnUse {
        objectName: "notificationSettingsPageLoader"
        needed: window.app.notificationCenter.settingsPageVisible
        file: Qt.resolvedUrl("../UI/NotificationSettingsPage.qml")
        properties: ({
            center: window.app.notificationCenter,
            appName: window.title,
            dark: Look.colorScheme === "dark"
        })
    }

    LoadedOnUse {
        objectName: "ratingPromptLoader"
        needed: window.app.storeReview.promptVisible
        file: Qt.resolvedUrl("../UI/RatingPrompt.qml")
        properties: ({
            review: window.app.storeReview,
            appName: window.title,
            dark: Look.colorScheme === "dark",
            titleFont: Look.type.headline,
            bodyFont: Look.type.caption
        })
    }

    Component.onCompleted: window.app.sceneAppeared()
}
