#pragma once

// The singletons of Brivel.AlbumsEndToEndTests.

#include "tests/Support/TestingSingletons.h"
#include "tests/Results/Albums/EndToEnd/AlbumsEndToEndFixtures.h"

/// `AlbumsEndToEndFixtures` in QML: the set-up's EndToEndFixtures.
BRIVEL_TEST_SINGLETON(EndToEndFixtures, AlbumsEndToEndFixtures)
