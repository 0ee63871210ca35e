#pragma once

// The singletons of Brivel.GenerationTests and Brivel.HistoryTests, and their shared set-up.

#include "tests/Support/QuickTestSetup.h"
#include "tests/Themes/Generation/GenerationFixtures.h"

/// `GenerationFixtures` in QML: the set-up's generation fixtures of the running engine.
BRIVEL_TEST_SINGLETON(GenerationFixtures, GenerationFixtures)

/// The shared Quick-test set-up with fresh `GenerationFixtures` for every engine.
class GenerationQuickTestSetup : public QuickTestSetup
{
protected:
    void prepareEngine(QQmlEngine *) override { make<GenerationFixtures>(*services(), *hub()); }
};
