import QtQuick
import Brivel.UI
import Brivel.Look
import Brivel.App

/// The app's window: the main view in the flavour's colour scheme, with the window's alerts,
/// notification banners and the store's rating prompt above everything.
AppWindow {
    id: window

    /// The app (BrivelApp): alerts, settings, notification centre, store review.
    required property var app

    title: window.app.appName
    colorScheme: Look.colorScheme
    alerts: window.app.alerts
    color: Look.backgroundTop

    MainView {
        id: mainView
        objectName: "mainView"
        anchors.fill: parent
        settings: window.app.standardSettings
        requestReview: window.app.storeReview
    }

    NotificationBanner {
        center: window.app.notificationCenter
        appName: window.title
        textColor: Look.quovix ? "white" : Qt.rgba(40 / 255, 18 / 255, 1 / 255, 1)
        fillColor: Look.quovix ? Qt.rgba(0.17, 0.17, 0.18, 0.95) : Qt.rgba(1, 1, 1, 0.95)
        titleFont: Look.font("SpaceGrotesk-Bold", 16)
        bodyFont: Look.font("SpaceGrotesk-Regular", 15)
    }

    RatingPrompt {
        review: window.app.storeReview
        appName: window.title
        dark: Look.quovix
        titleFont: Look.font("SpaceGrotesk-Bold", 17)
        bodyFont: Look.font("SpaceGrotesk-Regular", 15)
    }

    Component.onCompleted: window.app.sceneAppeared()
}
