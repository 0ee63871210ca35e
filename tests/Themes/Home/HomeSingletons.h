#pragma once

// The singletons of Brivel.HomeTests.

#include "tests/Themes/Home/HomeFixtures.h"
#include "tests/Support/TestingSingletons.h"

/// `HomeFixtures` in QML: the set-up's HomeFixtures of the running engine.
struct HomeFixturesSingleton
{
    Q_GADGET
    QML_FOREIGN(HomeFixtures)
    QML_NAMED_ELEMENT(HomeFixtures)
    QML_SINGLETON
public:
    static HomeFixtures *create(QQmlEngine *, QJSEngine *) { return singletonFromSetup<HomeFixtures>(); }
};
