import QtQuick
import QtTest
import Brivel.Tests

/// A test case for screens: taps that check what a user could tap, the window's alerts, and
/// screenshots named after the flavour. `win` arguments are AppWindow instances.
TestCase {
    id: testCase
    when: windowShown

    /// "quovix" or "brivel".
    readonly property string flavour: Fixtures.flavour

    /// Taps `item`, failing when a user could not: absent, hidden, disabled, or covered by
    /// something drawn above it that would take the press.
    function tap(item) {
        verify(item, "item to tap")
        verify(item.visible && item.enabled, (item.objectName || "item") + " is not tappable")
        // Waits while it is still laid out or slides into place, as a user would.
        tryVerify(() => Fixtures.receivesInput(item), 3000,
                  (item.objectName || "item") + " is covered: a press reaches " + Fixtures.pressTarget(item))
        mouseClick(item)
    }

    function alertHost(win) { return win.presentationContext.alertHost }
    function alertPopup(win) { return findChild(alertHost(win), "alertPopup") }
    /// The text of the shown alert's part `name` ("alertTitle", "alertMessage", "alertButton0").
    function alertText(win, name) { return findChild(alertPopup(win).contentItem, name).text }
    /// Waits until the alert titled `title` is open in `win`.
    function waitForAlert(win, title, timeout) {
        tryVerify(() => alertPopup(win).opened && alertHost(win).shown && alertHost(win).shown.title === title,
                  timeout || 5000, "alert \"" + title + "\"")
    }
    /// Taps the alert's button `buttonName` (the first by default) and waits until it closed.
    function answerAlert(win, buttonName) {
        tap(findChild(alertPopup(win).contentItem, buttonName || "alertButton0"))
        tryVerify(() => !alertPopup(win).visible)
    }

    /// Grabs `item` once it has rendered and keeps it as "<name>-<flavour>.png"; the image.
    function screenshot(item, name) {
        waitForRendering(item)
        let shot = null
        item.grabToImage((result) => shot = result.image)
        tryVerify(() => shot !== null, 5000, "grab of " + name)
        verify(Fixtures.save(shot, name + "-" + flavour + ".png"), "screenshot " + name)
        return shot
    }
    /// The same for the whole window of `item`, covers and alerts included.
    function windowShot(item, name) {
        waitForRendering(item)
        const shot = Fixtures.grabWindow(item)
        verify(Fixtures.isImage(shot), "grab of the window for " + name)
        verify(Fixtures.save(shot, name + "-" + flavour + ".png"), "screenshot " + name)
        return shot
    }
}
