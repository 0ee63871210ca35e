#pragma once

// The singletons of Brivel.RemoteImageTests, the remote image's test module.

#include "tests/Platform/Images/RemoteImageFixtures.h"
#include "tests/Support/TestingSingletons.h"

/// `RemoteImageFixtures` in QML: the set-up's image files and the addresses they are served at.
BRIVEL_TEST_SINGLETON(RemoteImageFixtures, RemoteImageFixtures)
