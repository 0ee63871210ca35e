#pragma once

// The types of Brivel.KudomatTests: the `KudomatHost` singleton and the `RecordingURLOpener`.

#include "tests/Kudomat/KudomatTestHost.h"
#include "tests/Kudomat/RecordingURLOpener.h"
#include "tests/Support/TestingSingletons.h"

/// `KudomatHost` in QML: the set-up's host of the flow.
struct KudomatHostSingleton
{
    Q_GADGET
    QML_FOREIGN(KudomatTestHost)
    QML_NAMED_ELEMENT(KudomatHost)
    QML_SINGLETON
public:
    static KudomatTestHost *create(QQmlEngine *, QJSEngine *) { return singletonFromSetup<KudomatTestHost>(); }
};

/// `RecordingURLOpener` in QML: an opener the tests make and hand to the flow.
struct RecordingURLOpenerForeign
{
    Q_GADGET
    QML_FOREIGN(RecordingURLOpener)
    QML_NAMED_ELEMENT(RecordingURLOpener)
};
