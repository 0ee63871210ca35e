#pragma once

// The singletons of Brivel.RoadTests.

#include "tests/Support/TestingSingletons.h"
#include "tests/EndToEnd/RoadFixture.h"

/// `RoadFixtures` in QML: the set-up's RoadFixture of the running launch.
BRIVEL_TEST_SINGLETON(RoadFixture, RoadFixtures)
