pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brivel.Kudomat

/// The thanks step: the credits on offer in a gold pill, then "Thank you!" or "Skip".
KudomatStep {
    id: step
    objectName: "thanksStep"

    KudomatStepText {
        objectName: "gladText"
        size: 20
        text: step.viewModel.gladText
    }
    KudomatStepText {
        objectName: "freeCreditsText"
        text: step.viewModel.freeCreditsText
    }
    Item {
        objectName: "creditsPill"
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: parent ? parent.width : 0
        implicitWidth: pillText.implicitWidth + 48
        implicitHeight: pillText.height + 8
        KudomatCapsule {
            anchors.fill: parent
        }
        Text {
            id: pillText
            objectName: "creditsPillText"
            x: 24
            y: 4
            width: parent.width - 48
            text: step.viewModel.creditsPillText
            textFormat: Text.PlainText
            font.pixelSize: 30
            font.bold: true
            color: "black"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
    LottieView {
        objectName: "animation"
        Layout.fillWidth: true
        Layout.fillHeight: true
        lottieFile: "114064-alien-star-eye-emoji-animation"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 16
        KudomatPrimaryButton {
            objectName: "thankYouButton"
            text: step.viewModel.thankYouButtonText
            onClicked: step.viewModel.thankYou()
        }
        KudomatLinkButton {
            objectName: "skipButton"
            text: step.viewModel.skipButtonText
            onClicked: step.viewModel.skipThanks()
        }
    }
}
