#pragma once

// The singletons of Brivel.SelectionTests, the theme-details and album-selection test module.

#include "tests/Support/TestingSingletons.h"
#include "tests/Themes/Selection/SelectionHub.h"

/// `SelectionHub` in QML: the set-up's hub (the same object as `BrivelManager`), whose feeds,
/// examples and requests the tests drive.
struct SelectionHubSingleton
{
    Q_GADGET
    QML_FOREIGN(SelectionHub)
    QML_NAMED_ELEMENT(SelectionHub)
    QML_SINGLETON
public:
    static SelectionHub *create(QQmlEngine *, QJSEngine *) { return singletonFromSetup<SelectionHub>(); }
};
