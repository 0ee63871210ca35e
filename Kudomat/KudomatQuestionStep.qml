pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brivel.Kudomat

/// The flow's first step: "Do you love <app>?", with "Yes I do!" and "No, not my thing...".
KudomatStep {
    id: step
    objectName: "questionStep"

    KudomatAppIcon {
        objectName: "appIcon"
        source: step.viewModel.appIcon
    }
    KudomatStepText {
        objectName: "questionTitle"
        text: step.viewModel.questionTitle
    }
    LottieView {
        objectName: "animation"
        Layout.fillWidth: true
        Layout.fillHeight: true
        lottieFile: "114057-alien-love-emoji-animation"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 16
        KudomatPrimaryButton {
            objectName: "yesButton"
            text: step.viewModel.yesButtonText
            onClicked: step.viewModel.answerYes()
        }
        KudomatSecondaryButton {
            objectName: "noButton"
            text: step.viewModel.noButtonText
            onClicked: step.viewModel.answerNo()
        }
    }
}
