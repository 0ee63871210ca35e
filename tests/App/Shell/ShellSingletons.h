#pragma once

// The singletons of Brivel.ShellTests.

#include "tests/Support/TestingSingletons.h"
#include "tests/App/Shell/ShellFixtures.h"

/// `ShellFixtures` in QML: the set-up's ShellFixtures.
struct ShellFixturesSingleton
{
    Q_GADGET
    QML_FOREIGN(ShellFixtures)
    QML_NAMED_ELEMENT(ShellFixtures)
    QML_SINGLETON
public:
    static ShellFixtures *create(QQmlEngine *, QJSEngine *) { return singletonFromSetup<ShellFixtures>(); }
};

/// `RunningApp` in QML: the app the set-up built over the recording platform.
struct RunningAppSingleton
{
    Q_GADGET
    QML_FOREIGN(BrivelApp)
    QML_NAMED_ELEMENT(RunningApp)
    QML_SINGLETON
public:
    static BrivelApp *create(QQmlEngine *, QJSEngine *) { return singletonFromSetup<BrivelApp>(); }
};
