#pragma once

// The singletons of Brivel.RemoteImageTests, the remote image's test module.

#include "tests/Platform/Images/RemoteImageFixtures.h"
#include "tests/Support/TestingSingletons.h"

/// `ImageFiles` in QML: the set-up's image files and the addresses they are served at.
struct ImageFilesSingleton
{
    Q_GADGET
    QML_FOREIGN(RemoteImageFixtures)
    QML_NAMED_ELEMENT(ImageFiles)
    QML_SINGLETON
public:
    static RemoteImageFixtures *create(QQmlEngine *, QJSEngine *) { return singletonFromSetup<RemoteImageFixtures>(); }
};
