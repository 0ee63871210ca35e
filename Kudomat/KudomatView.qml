pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Kudomat
import Brivel.UI

/// The rate-the-app flow: asks whether the user loves the host app, rewards a yes with credits,
/// asks for a review on the store and offers unhappy users a feedback mail. It has its own stack
/// of steps and closes itself with its dismiss(): present it as the root screen of a cover (see
/// KudomatCover) or push it on a stack. While it is on screen the window's alerts are dark.
AppScreen {
    id: root

    /// The host's configuration, made in C++.
    property kudomatConfiguration configuration
    /// Opens the feedback mail and the store's page; null: the system (QDesktopServices).
    property KudomatURLOpener urlOpener: null
    /// The flow's state (tests reach it).
    readonly property alias viewModel: vm
    /// The stack of steps.
    readonly property alias steps: steps

    navigationBarHidden: true
    background: Rectangle { color: "black" }

    KudomatViewMV {
        id: vm
        configuration: root.configuration
        urlOpener: root.urlOpener
        onPushRequested: (step) => steps.push(root._component(step), { viewModel: vm })
        onDismissRequested: root.dismiss()
    }

    function _component(step) {
        switch (step) {
        case KudomatViewMV.Thanks: return thanksStep
        case KudomatViewMV.Review: return reviewStep
        case KudomatViewMV.Goodbye: return goodbyeStep
        }
        return questionStep
    }

    // Over the whole screen: the steps keep clear of the safe area themselves.
    NavigationStack {
        id: steps
        objectName: "steps"
        parent: root
        anchors.fill: parent
        presentation: root.presentation
        active: root.isOnScreen
        rootComponent: questionStep
        rootProperties: ({ viewModel: vm })
    }

    Component { id: questionStep; KudomatQuestionStep {} }
    Component { id: thanksStep; KudomatThanksStep {} }
    Component { id: reviewStep; KudomatReviewStep {} }
    Component { id: goodbyeStep; KudomatGoodbyeStep {} }

    Alert {
        id: supportAlert
        objectName: "supportAlert"
        title: vm.supportAlertTitle
        message: vm.supportAlertMessage
        buttons: [{ text: vm.notNowButtonText, role: "cancel", action: () => vm.supportNotNow() },
                  { text: vm.contactButtonText, action: () => vm.contact() }]
        onIsPresentedChanged: if (!isPresented) vm.isSupportAlertPresented = false
    }
    Binding { target: supportAlert; property: "isPresented"; value: vm.isSupportAlertPresented }

    Alert {
        id: reviewAlert
        objectName: "reviewAlert"
        title: vm.reviewAlertTitle
        message: vm.reviewAlertMessage
        buttons: [{ text: vm.notNowButtonText, action: () => vm.reviewNotNow() },
                  { text: vm.starsButtonText, action: () => vm.rate() }]
        onIsPresentedChanged: if (!isPresented) vm.isReviewAlertPresented = false
    }
    Binding { target: reviewAlert; property: "isPresented"; value: vm.isReviewAlertPresented }

    Binding {
        target: root.Presentation.context
        when: root.isOnScreen && root.Presentation.context !== null
        property: "colorScheme"
        value: "dark"
    }
}
