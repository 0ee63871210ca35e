#pragma once

// The singletons of Brivel.ViewerTests, the image grid and viewer test module.

#include "tests/Gallery/Grid/ViewerFixtures.h"
#include "tests/Support/TestingSingletons.h"

/// `ViewerFixtures` in QML: the set-up's images with held fetches and its recording share services.
BRIVEL_TEST_SINGLETON(ViewerFixtures, ViewerFixtures)
