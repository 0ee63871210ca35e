#pragma once

// The singletons of Brivel.AlbumsTests, the album screens' test module.

#include "tests/Results/Albums/Screens/AlbumsFixtures.h"
#include "tests/Support/TestingSingletons.h"

/// `AlbumsFixtures` in QML: the set-up's album fixtures of the running engine.
struct AlbumsFixturesSingleton
{
    Q_GADGET
    QML_FOREIGN(AlbumsFixtures)
    QML_NAMED_ELEMENT(AlbumsFixtures)
    QML_SINGLETON
public:
    static AlbumsFixtures *create(QQmlEngine *, QJSEngine *) { return singletonFromSetup<AlbumsFixtures>(); }
};
