#pragma once

// The singletons of Brivel.GenerationEndToEndTests.

#include "tests/Support/TestingSingletons.h"
#include "tests/Themes/GenerationEndToEnd/CloudFixture.h"

/// `Cloud` in QML: the set-up's cloud fixture.
struct CloudSingleton
{
    Q_GADGET
    QML_FOREIGN(CloudFixture)
    QML_NAMED_ELEMENT(Cloud)
    QML_SINGLETON
public:
    static CloudFixture *create(QQmlEngine *, QJSEngine *) { return singletonFromSetup<CloudFixture>(); }
};
