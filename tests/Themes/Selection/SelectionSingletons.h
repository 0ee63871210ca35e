#pragma once

// The singletons of Brivel.SelectionTests, the theme-details and album-selection test module.

#include "tests/Support/TestingSingletons.h"
#include "tests/Themes/Selection/SelectionHub.h"

/// `SelectionFixtures` in QML: the set-up's hub (the same object as `BrivelManager`), whose
/// feeds, examples and requests the tests drive.
BRIVEL_TEST_SINGLETON(SelectionHub, SelectionFixtures)
