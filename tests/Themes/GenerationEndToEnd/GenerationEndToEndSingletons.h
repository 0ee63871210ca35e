#pragma once

// The singletons of Brivel.GenerationEndToEndTests.

#include "tests/Support/TestingSingletons.h"
#include "tests/Themes/GenerationEndToEnd/CloudFixture.h"

/// `GenerationEndToEndFixtures` in QML: the set-up's cloud fixture.
BRIVEL_TEST_SINGLETON(CloudFixture, GenerationEndToEndFixtures)
