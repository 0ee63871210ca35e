#pragma once

// The singletons of Brivel.DurabilityTests.

#include "tests/Support/TestingSingletons.h"
#include "tests/Durability/DurabilityFixture.h"

/// `Durability` in QML: the set-up's DurabilityFixture.
struct DurabilitySingleton
{
    Q_GADGET
    QML_FOREIGN(DurabilityFixture)
    QML_NAMED_ELEMENT(Durability)
    QML_SINGLETON
public:
    static DurabilityFixture *create(QQmlEngine *, QJSEngine *) { return singletonFromSetup<DurabilityFixture>(); }
};
