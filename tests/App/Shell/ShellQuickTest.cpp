#include "tests/App/Shell/ShellSingletons.h"
#include "tests/Support/QuickTestSetup.h"

#include <QtQuickTest>

/// The whole app over the recording platform, in place of the fake service graph.
class Setup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        auto &platform = make<RecordingAppPlatform>();
        auto &app = make<BrivelApp>(platform);
        app.registerQmlSingletons();
        app.sceneAppeared();
        make<ShellFixtures>(platform, app);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(ShellQuickTest, Setup)
