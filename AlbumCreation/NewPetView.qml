pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brivel.AlbumCreation
import Brivel.Core
import Brivel.Look
import Brivel.UI

/// The new-album flow, shown as the root screen of a full-screen cover: the name page, then the
/// pictures page, and Done, which creates the album through the hub. Back on the first page
/// closes the flow without creating anything.
AppScreen {
    id: root

    /// The pages, as NewPetPage values, in order (name, then pictures by default).
    property alias pages: vm.pages
    /// The album created by the flow: the hub's Album record (a value: `createdAlbum.id`,
    /// `.name`, `.status`, `.albumClass`, `.userId`...), set once, right after the flow asked its
    /// cover to close, and only when the hub returned the written album; null until then, and
    /// left null when no album was written. A caller reads it as it changes, from the cover's
    /// content:
    ///
    ///     FullScreenCover { content: Component { NewPetView {
    ///         onCreatedAlbumChanged: if (createdAlbum) albumsTab.presentedAlbum = createdAlbum } } }
    property var createdAlbum: null
    /// The flow's state (tests reach it).
    readonly property alias viewModel: vm

    title: vm.title
    background: AppBackground {}

    NewPetViewMV {
        id: vm
        manager: BrivelManager
        onDismissRequested: root.dismiss()
        onAlbumCreated: (album) => root.createdAlbum = album
    }

    Component.onCompleted: {
        vm.start()
        pager.show(false)
    }

    leading: BackBarButton {
        enabled: !vm.isUploading
        onClicked: vm.back()
    }
    trailing: Item {
        implicitWidth: Math.max(done.implicitWidth, busy.implicitWidth)
        implicitHeight: 44
        visible: vm.currentPage === NewPetPage.Pictures
        BusyIndicator {
            id: busy
            objectName: "uploadIndicator"
            anchors.centerIn: parent
            implicitWidth: 28
            implicitHeight: 28
            visible: vm.isUploading
            running: vm.isUploading
            palette.dark: Look.textColor
        }
        BarButton {
            id: done
            objectName: "doneButton"
            anchors.centerIn: parent
            visible: !vm.isUploading
            enabled: vm.canFinish
            onClicked: vm.done()
            text: qsTr("Done")
            color: Look.textColor
            font: Look.type.headline
        }
    }

    // The page on screen, sliding in from the trailing edge after a step forward and from the
    // leading edge after a step back.
    StackView {
        id: pager
        objectName: "pager"
        anchors.fill: parent

        function show(animated) {
            const page = vm.currentPage === NewPetPage.Name ? namePage : picturesPage
            if (depth === 0)
                push(page, {}, StackView.Immediate)
            else
                replace(page, {}, animated ? StackView.ReplaceTransition : StackView.Immediate)
        }

        Connections {
            target: vm
            function onCurrentPageChanged() { pager.show(true) }
        }

        replaceEnter: Transition {
            XAnimator { from: vm.isBack ? -pager.width : pager.width; to: 0; duration: 350; easing.type: Easing.InOutQuad }
        }
        replaceExit: Transition {
            XAnimator { from: 0; to: vm.isBack ? pager.width : -pager.width; duration: 350; easing.type: Easing.InOutQuad }
        }
    }

    Component {
        id: namePage
        NewPetNameView { album: vm.album }
    }
    Component {
        id: picturesPage
        NewPetPicturesView { viewModel: vm.pictures }
    }

    PrimaryButton {
        id: nextButton
        objectName: "nextButton"
        visible: vm.currentPage === NewPetPage.Name
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                  leftMargin: 50; rightMargin: 50; bottomMargin: 50 }
        scheme: "tertiary"
        text: qsTr("Next step →")
        font: Look.type.title3
        onClicked: vm.nextStep()
    }

    BrivelAlertView {
        alertState: vm.alertState
        // The name page's alert asks for a name: the keys go back to its field.
        onClosed: {
            const page = pager.currentItem as NewPetNameView
            if (page)
                page.focusName()
        }
    }

    Alert {
        id: signInAlert
        objectName: "signInAlert"
        title: vm.signInAlertTitle
        message: vm.signInAlertMessage
        buttons: [qsTr("Ok")]
    }
    PresentationBinding { target: signInAlert; presented: vm.signInAlertPresented; onDismissed: vm.signInAlertPresented = false }
}
