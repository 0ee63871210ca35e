#pragma once

// The singletons of Brivel.ShellTests.

#include "tests/Support/TestingSingletons.h"
#include "tests/App/Shell/ShellFixtures.h"

/// `ShellFixtures` in QML: the set-up's ShellFixtures, with the app it built.
BRIVEL_TEST_SINGLETON(ShellFixtures, ShellFixtures)
