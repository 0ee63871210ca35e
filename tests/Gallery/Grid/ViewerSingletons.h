#pragma once

// The singletons of Brivel.ViewerTests, the image grid and viewer test module.

#include "tests/Gallery/Grid/ViewerFixtures.h"
#include "tests/Support/TestingSingletons.h"

/// `Images` in QML: the set-up's image pipeline with held fetches.
struct ImagesSingleton
{
    Q_GADGET
    QML_FOREIGN(ViewerImages)
    QML_NAMED_ELEMENT(Images)
    QML_SINGLETON
public:
    static ViewerImages *create(QQmlEngine *, QJSEngine *) { return singletonFromSetup<ViewerImages>(); }
};

/// `Sharing` in QML: the set-up's recording share services.
struct SharingSingleton
{
    Q_GADGET
    QML_FOREIGN(SharingRecorder)
    QML_NAMED_ELEMENT(Sharing)
    QML_SINGLETON
public:
    static SharingRecorder *create(QQmlEngine *, QJSEngine *) { return singletonFromSetup<SharingRecorder>(); }
};
