pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brivel.UI
import Brivel.Look
import Brivel.Core
import Brivel.Themes

/// The first-run pager: its pages and a Continue button that closes it. Presenting it marks the
/// user onboarded and schedules the tracking and rating requests, once a presentation.
AppScreen {
    id: root

    enum Page { Welcome }

    /// The pages in order; at least one. Home shows the welcome page.
    property var pages: [OnboardingView.Welcome]
    /// The store's review request.
    property var requestReview: null
    property int currentPage: OnboardingView.Welcome
    readonly property color foreground: Look.textColor

    title: ""
    titleDisplayMode: AppScreen.Inline
    backButtonVisible: false
    background: AppBackground {}

    OnboardingViewMV {
        id: vm
        manager: BrivelManager
        adManager: AdjustManager
        requestReview: root.requestReview
    }

    onAppeared: {
        vm.appeared()
        root.currentPage = root.pages[0]
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            Repeater {
                model: root.pages
                OnboardingWelcomeView {
                    required property int modelData
                    anchors.fill: parent
                    visible: modelData === root.currentPage
                    foreground: root.foreground
                }
            }
        }

        PrimaryButton {
            objectName: "continueButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: parent.width - 100
            Layout.leftMargin: 50
            Layout.rightMargin: 50
            Layout.bottomMargin: 50
            scheme: "tertiary"
            text: qsTr("Continue")
            onClicked: root.dismiss()
        }
    }
}
