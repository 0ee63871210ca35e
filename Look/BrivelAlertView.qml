pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Look
import Brivel.UI

/// Shows a screen's BrivelAlertState as an alert with its title, message and one button; closing
/// it sets the state's flag back to false (the case stays). Without a case the texts are empty.
/// `triggered` follows a press of the button, `closed` every close.
Item {
    id: view

    required property BrivelAlertState alertState

    signal triggered()
    signal closed()

    Alert {
        id: alert
        title: view.alertState ? view.alertState.title : ""
        message: view.alertState ? view.alertState.message : ""
        buttons: [view.alertState ? view.alertState.buttonTitle : ""]
        onClosed: {
            if (view.alertState)
                view.alertState.isPresented = false
            view.closed()
        }
        onTriggered: view.triggered()
    }

    Binding {
        target: alert
        property: "isPresented"
        value: view.alertState ? view.alertState.isPresented : false
    }
}
