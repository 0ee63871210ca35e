import QtQuick
import Brivel.UI
import Brivel.Look
import Brivel.Core

/// The Home tab: presents onboarding over itself on every appearance while the user has not
/// been onboarded.
TabScreen {
    id: root

    /// The store's review request, for onboarding.
    property var requestReview: null
    readonly property alias onboarding: onboardingCover

    title: qsTr("Home")

    onAppeared: onboardingCover.isPresented = !BrivelManager.userDefaultsService.isUserOnboarded

    FullScreenCover {
        id: onboardingCover
        objectName: "onboardingCover"
        content: Component {
            OnboardingView {
                pages: [OnboardingView.Welcome]
                requestReview: root.requestReview
            }
        }
    }
}
