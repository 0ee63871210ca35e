// A training and a generation pending when the app is killed: a child process (DurabilityHost)
// requests both over a data folder and is killed with SIGKILL while they are pending; this
// process then starts the app over the same folder, with short back-end delays, and the QML test
// follows both to their end on the open screens.
#include "tests/Durability/DurabilitySingletons.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlEngine>
#include <QtQuickTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

/// The app as it starts: its platform over the killed child's data folder.
class Setup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        const QString cloudFolder = m_folder.filePath(u"cloud"_s);
        m_fixture = std::make_unique<DurabilityFixture>();
        m_fixture->crashChild(cloudFolder);
        // The operator's settings file: short delays from this start on.
        if (!writeBackendSettings(cloudFolder, 4000ms, 6000ms, 2))
            qFatal("The back end's settings could not be written.");

        m_platform = std::make_unique<LocalAppPlatform>(Bundle::main(), m_folder.path(), m_folder.filePath(u"settings"_s));
        m_app = std::make_unique<BrivelApp>(*m_platform);
        m_app->registerQmlSingletons();
        QObject::connect(&m_app->logger(), &Logger::alertErrorAssigned, &errorQueue(), &AlertQueue::showError);
        m_app->sceneAppeared();
        m_fixture->setApp(m_app.get());
    }
    void prepareEngine(QQmlEngine *) override { madeBySetup<DurabilityFixture>() = m_fixture.get(); }
    void tearDown() override
    {
        madeBySetup<DurabilityFixture>() = nullptr;
        m_fixture.reset();
        m_app.reset();
        m_platform.reset();
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<DurabilityFixture> m_fixture;
    std::unique_ptr<LocalAppPlatform> m_platform;
    std::unique_ptr<BrivelApp> m_app;
};

QUICK_TEST_MAIN_WITH_SETUP(DurabilityQuickTest, Setup)
