#pragma once

// The singletons of Brivel.RoadTests.

#include "tests/Support/TestingSingletons.h"
#include "tests/EndToEnd/RoadFixture.h"

/// `Road` in QML: the set-up's RoadFixture.
struct RoadSingleton
{
    Q_GADGET
    QML_FOREIGN(RoadFixture)
    QML_NAMED_ELEMENT(Road)
    QML_SINGLETON
public:
    static RoadFixture *create(QQmlEngine *, QJSEngine *) { return singletonFromSetup<RoadFixture>(); }
};
