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

/// Declares the QML singleton `Name` (struct NameSingleton) for the engine and for qmllint: the
/// object of type Type that the running set-up made or showed (QuickTestSetup::make, show).
/// Headers that use it are listed in the test module's SOURCES; brivel_add_quick_test has moc read it.
#define BRIVEL_TEST_SINGLETON(Type, Name)                                                     \
    struct Name##Singleton                                                                    \
    {                                                                                         \
        Q_GADGET                                                                              \
        QML_FOREIGN(Type)                                                                     \
        QML_NAMED_ELEMENT(Name)                                                               \
        QML_SINGLETON                                                                         \
    public:                                                                                   \
        static Type *create(QQmlEngine *, QJSEngine *) { return singletonFromSetup<Type>(); } \
    };

/// Declares Type as a QML type of the test module, under its own name, for tests that make one.
#define BRIVEL_TEST_ELEMENT(Type) \
    struct Type##Element          \
    {                             \
        Q_GADGET                  \
        QML_FOREIGN(Type)         \
        QML_NAMED_ELEMENT(Type)   \
    };

/// `Fixtures` in QML: the set-up's TestFixtures.
BRIVEL_TEST_SINGLETON(TestFixtures, Fixtures)
/// `ErrorQueue` in QML: the alerts the logger's alert channel sends, as the app's scene shows them.
BRIVEL_TEST_SINGLETON(AlertQueue, ErrorQueue)
/// `RecordingHub` in QML: the set-up's recording hub, the same object as `BrivelManager`, with the
/// members that record and steer it (`reset()`, `writtenAlbumIds`, `setSignedIn`, ...).
BRIVEL_TEST_SINGLETON(RecordingBrivelManager, RecordingHub)
