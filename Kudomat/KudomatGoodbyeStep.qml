pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brivel.Kudomat

/// The last step: wishes a good time with the app; its one button closes the flow.
KudomatStep {
    id: step
    objectName: "goodbyeStep"

    KudomatAppIcon {
        objectName: "appIcon"
        source: step.viewModel.appIcon
    }
    KudomatStepText {
        objectName: "goodbyeTitle"
        text: step.viewModel.goodbyeTitle
    }
    LottieView {
        objectName: "animation"
        Layout.fillWidth: true
        Layout.fillHeight: true
        lottieFile: "114062-alien-poke-emoji-animation"
    }
    KudomatPrimaryButton {
        objectName: "goodbyeButton"
        text: step.viewModel.goodbyeButtonText
        onClicked: step.viewModel.finish()
    }
}
