#pragma once

// The singletons of Brivel.ViewerTests, the image grid and viewer test module.

#include "tests/Gallery/Grid/ViewerFixtures.h"
#include "tests/Support/TestingSingletons.h"

/// `Images` in QML: the set-up's image pipeline with held fetches.
BRIVEL_TEST_SINGLETON(ViewerImages, Images)
/// `Sharing` in QML: the set-up's recording share services.
BRIVEL_TEST_SINGLETON(SharingRecorder, Sharing)
