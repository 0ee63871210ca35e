#include "tests/App/Shell/ShellSingletons.h"
#include "tests/Support/QuickTestSetup.h"

#include <QtQuickTest>

/// The whole app over the recording platform, in place of the fake service graph.
class Setup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        m_platform = std::make_unique<RecordingAppPlatform>();
        m_app = std::make_unique<BrivelApp>(*m_platform);
        m_app->registerQmlSingletons();
        m_app->sceneAppeared();
        m_fixtures = std::make_unique<ShellFixtures>(*m_platform, *m_app);
        madeBySetup<BrivelApp>() = m_app.get();
        madeBySetup<ShellFixtures>() = m_fixtures.get();
    }
    void tearDown() override
    {
        madeBySetup<ShellFixtures>() = nullptr;
        madeBySetup<BrivelApp>() = nullptr;
        m_fixtures.reset();
        m_app.reset();
        m_platform.reset();
    }

private:
    std::unique_ptr<RecordingAppPlatform> m_platform;
    std::unique_ptr<BrivelApp> m_app;
    std::unique_ptr<ShellFixtures> m_fixtures;
};

QUICK_TEST_MAIN_WITH_SETUP(ShellQuickTest, Setup)
