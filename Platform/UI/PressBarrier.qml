pragma ComponentBehavior: Bound
import QtQuick

/// Takes every press, click and wheel step within its bounds so that nothing below it reacts.
/// Lies at the back of every presented thing (its popup's background). Qt 6.4's modal popup does
/// not stop a press that only a pointer handler inside it grabbed (a drag or tap handler takes it
/// passively), so without this the press goes on to the handlers of the page below and a click
/// there taps them. Controls and handlers of the content lie above it and still get their events.
Item {
    objectName: "pressBarrier"

    TapHandler {
        // Grabs the press exclusively: delivery ends here. A drag handler above may still take
        // the grab over once the pointer moves.
        gesturePolicy: TapHandler.WithinBounds
        acceptedButtons: Qt.AllButtons
        acceptedDevices: PointerDevice.AllDevices
    }
    WheelHandler {
        acceptedDevices: PointerDevice.AllDevices
        // Accepts the step and moves nothing.
        target: null
    }
}
