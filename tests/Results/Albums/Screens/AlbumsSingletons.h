#pragma once

// The singletons of Brivel.AlbumsTests, the album screens' test module.

#include "tests/Results/Albums/Screens/AlbumsFixtures.h"
#include "tests/Support/TestingSingletons.h"

/// `AlbumsFixtures` in QML: the set-up's album fixtures of the running engine.
BRIVEL_TEST_SINGLETON(AlbumsFixtures, AlbumsFixtures)
