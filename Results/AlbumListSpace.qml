pragma ComponentBehavior: Bound
import QtQuick

/// Empty room at an end of the Albums tab's list, whose height the tab sets: the list's header and
/// footer, made from this file of their own as Qt 6.4's ListView makes none of a bound component.
Item {
    width: 1
}
