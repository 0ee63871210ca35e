#pragma once

// The singletons of Brivel.AlbumCreationTests.

#include "tests/AlbumCreation/PhotoGates.h"
#include "tests/Support/TestingSingletons.h"

/// `PhotoGates` in QML: the set-up's photo gates.
struct PhotoGatesSingleton
{
    Q_GADGET
    QML_FOREIGN(PhotoGates)
    QML_NAMED_ELEMENT(PhotoGates)
    QML_SINGLETON
public:
    static PhotoGates *create(QQmlEngine *, QJSEngine *) { return singletonFromSetup<PhotoGates>(); }
};
