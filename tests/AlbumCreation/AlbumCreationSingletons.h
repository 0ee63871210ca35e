#pragma once

// The singletons of Brivel.AlbumCreationTests.

#include "tests/AlbumCreation/PhotoGates.h"
#include "tests/Support/TestingSingletons.h"

/// `AlbumCreationFixtures` in QML: the set-up's photo gates.
BRIVEL_TEST_SINGLETON(PhotoGates, AlbumCreationFixtures)
