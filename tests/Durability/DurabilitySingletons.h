#pragma once

// The singletons of Brivel.DurabilityTests.

#include "tests/Support/TestingSingletons.h"
#include "tests/Durability/DurabilityFixture.h"

/// `DurabilityFixtures` in QML: the set-up's DurabilityFixture.
BRIVEL_TEST_SINGLETON(DurabilityFixture, DurabilityFixtures)
