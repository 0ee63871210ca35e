#pragma once

// The singletons of Brivel.AlbumsEndToEndTests.

#include "tests/Support/TestingSingletons.h"
#include "tests/Results/Albums/EndToEnd/AlbumsEndToEndFixtures.h"

/// `EndToEnd` in QML: the set-up's EndToEndFixtures.
struct EndToEndSingleton
{
    Q_GADGET
    QML_FOREIGN(EndToEndFixtures)
    QML_NAMED_ELEMENT(EndToEnd)
    QML_SINGLETON
public:
    static EndToEndFixtures *create(QQmlEngine *, QJSEngine *) { return singletonFromSetup<EndToEndFixtures>(); }
};
