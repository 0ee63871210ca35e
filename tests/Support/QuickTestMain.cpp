// The entry point of a Quick test that needs nothing beyond the shared set-up.
#include "tests/Support/QuickTestSetup.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(BrivelQuickTest, QuickTestSetup)
