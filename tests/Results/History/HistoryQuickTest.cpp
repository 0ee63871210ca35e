// The History tab over the fake service graph, its documents written as the generation screen's
// tests write them.
#include "tests/Themes/Generation/GenerationSingletons.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(HistoryQuickTest, GenerationQuickTestSetup)
