#pragma once

// The singletons of Brivel.HomeTests.

#include "tests/Themes/Home/HomeFixtures.h"
#include "tests/Support/TestingSingletons.h"

/// `HomeFixtures` in QML: the set-up's HomeFixtures of the running engine.
BRIVEL_TEST_SINGLETON(HomeFixtures, HomeFixtures)
