#pragma once

// The singletons of Brivel.ShellTests.

#include "tests/Support/TestingSingletons.h"
#include "tests/App/Shell/ShellFixtures.h"

/// `ShellFixtures` in QML: the set-up's ShellFixtures.
BRIVEL_TEST_SINGLETON(ShellFixtures, ShellFixtures)
/// `RunningApp` in QML: the app the set-up built over the recording platform.
BRIVEL_TEST_SINGLETON(BrivelApp, RunningApp)
