pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brivel.Kudomat

/// The review step: asks for a review on the store; "Skip" goes to the goodbye step.
KudomatStep {
    id: step
    objectName: "reviewStep"

    KudomatAppIcon {
        objectName: "appIcon"
        source: step.viewModel.appIcon
    }
    KudomatStepText {
        objectName: "reviewTitle"
        text: step.viewModel.reviewTitle
    }
    LottieView {
        objectName: "animation"
        Layout.fillWidth: true
        Layout.fillHeight: true
        lottieFile: "113923-alien-hypnotize-emoji-animation"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 16
        KudomatPrimaryButton {
            objectName: "spreadButton"
            text: step.viewModel.spreadButtonText
            onClicked: step.viewModel.spreadTheLove()
        }
        KudomatLinkButton {
            objectName: "skipButton"
            text: step.viewModel.skipButtonText
            onClicked: step.viewModel.skipReview()
        }
    }
}
