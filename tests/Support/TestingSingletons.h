#pragma once

// The singletons of Brivel.Testing that the shared Quick-test set-up makes: `Fixtures`,
// `ErrorQueue` and `RecordingHub`, declared for the engine and for qmllint; and the helpers with
// which a folder's own test module declares the objects its set-up makes.

#include "Platform/UI/AlertQueue.h"
#include "tests/Support/RecordingBrivelManager.h"
#include "tests/Support/TestFixtures.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

/// The object of type T that the running set-up made for the current engine (null before it made
/// one); set by the set-up, read by the singleton that shows it in QML. One set-up runs a process.
template<typename T>
T *&madeBySetup()
{
    static T *object = nullptr;
    return object;
}

/// `object` as a singleton's create() returns it: owned by the test, never deleted by the engine.
template<typename T>
T *keptByTest(T *object)
{
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

/// A singleton's create(): the set-up's object of type T.
template<typename T>
T *singletonFromSetup()
{
    return keptByTest(madeBySetup<T>());
}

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

/// `RecordingHub` in QML: the set-up's recording hub, the same object as `BrivelManager`, with the
/// members that record and steer it (`reset()`, `writtenAlbumIds`, `setSignedIn`, ...).
struct RecordingHubSingleton
{
    Q_GADGET
    QML_FOREIGN(RecordingBrivelManager)
    QML_NAMED_ELEMENT(RecordingHub)
    QML_SINGLETON
public:
    static RecordingBrivelManager *create(QQmlEngine *, QJSEngine *);
};
