#pragma once

// The singletons of Brivel.Testing that the shared Quick-test set-up makes: `Fixtures` and
// `ErrorQueue`, declared for the engine and for qmllint.

#include "Platform/UI/AlertQueue.h"
#include "tests/Support/TestFixtures.h"

#include <QtQml/qqml.h>

/// `Fixtures` in QML: the set-up's TestFixtures.
struct FixturesSingleton
{
    Q_GADGET
    QML_FOREIGN(TestFixtures)
    QML_NAMED_ELEMENT(Fixtures)
    QML_SINGLETON
public:
    static TestFixtures *create(QQmlEngine *, QJSEngine *);
};

/// `ErrorQueue` in QML: the alerts the logger's alert channel sends, as the app's scene shows them.
struct ErrorQueueSingleton
{
    Q_GADGET
    QML_FOREIGN(AlertQueue)
    QML_NAMED_ELEMENT(ErrorQueue)
    QML_SINGLETON
public:
    static AlertQueue *create(QQmlEngine *, QJSEngine *);
};
