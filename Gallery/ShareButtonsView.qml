pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brivel.Core
import Brivel.Look
import Brivel.UI
import Brivel.Gallery

/// The viewer's share row: Snapchat, TikTok, Instagram and the share sheet, spread evenly across
/// the width. Each tap logs "share" with its "type", then shares `image`; the sheet offers its
/// PNG data. Dimmed and off while it has no image (set `enabled` from the image's readiness).
// The alias `image` is a QImage, which Qt 6.4's type information does not know.
Item { // qmllint disable alias
    id: root

    /// The image to share, and its PNG data for the sheet.
    property alias image: vm.image
    property alias imagePng: vm.imagePng
    readonly property alias viewModel: vm

    implicitWidth: row.implicitWidth
    implicitHeight: 70
    opacity: enabled ? 1 : 0.5

    ShareButtonsViewMV {
        id: vm
        manager: BrivelManager
        analytics: AnalyticsManager
    }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 8

        Item { Layout.fillWidth: true }
        GrowingSquareButton {
            objectName: "snapchatButton"
            image: "snapchat"
            onClicked: vm.share(ShareButtonsViewMV.Snapchat)
        }
        Item { Layout.fillWidth: true }
        GrowingSquareButton {
            objectName: "tiktokButton"
            image: "tiktok"
            onClicked: vm.share(ShareButtonsViewMV.TikTok)
        }
        Item { Layout.fillWidth: true }
        GrowingSquareButton {
            objectName: "instagramButton"
            image: "instagram"
            onClicked: vm.share(ShareButtonsViewMV.Instagram)
        }
        Item { Layout.fillWidth: true }
        GrowingSquareButton {
            objectName: "shareSheetButton"
            image: "shareMore"
            onClicked: vm.share(ShareButtonsViewMV.ShareSheet)
        }
        Item { Layout.fillWidth: true }
    }

    Sheet {
        id: sheet
        objectName: "shareSheet"
        fraction: 0.38
        showsHandle: true
        contentProperties: ({ activityItems: vm.shareSheetItems })
        content: Component {
            ShareSheet {}
        }
    }

    PresentationBinding {
        target: sheet
        presented: vm.shareSheetPresented
        onDismissed: vm.shareSheetPresented = false
    }
}
