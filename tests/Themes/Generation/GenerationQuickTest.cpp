// The generation screen over the fake service graph.
#include "tests/Themes/Generation/GenerationSingletons.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(GenerationQuickTest, GenerationQuickTestSetup)
