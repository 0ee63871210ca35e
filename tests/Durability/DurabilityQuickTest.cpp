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
        auto &fixture = make<DurabilityFixture>();
        fixture.crashChild(cloudFolder);
        // The operator's settings file: short delays from this start on.
        if (!writeBackendSettings(cloudFolder, 4000ms, 6000ms, 2))
            qFatal("The back end's settings could not be written.");

        auto &platform = make<LocalAppPlatform>(Bundle::main(), m_folder.path(), m_folder.filePath(u"settings"_s));
        auto &app = make<BrivelApp>(platform);
        app.registerQmlSingletons();
        sendAlertsToErrorQueue(app.logger());
        app.sceneAppeared();
        fixture.setApp(&app);
    }

private:
    QTemporaryDir m_folder;
};

QUICK_TEST_MAIN_WITH_SETUP(DurabilityQuickTest, Setup)
