// The whole app, as its executable builds it (BrivelApp on the local platform), over one data
// folder with the back end's delays short. Each tst_*.qml file is a launch of its own: the first
// file starts on an empty folder, every later one relaunches over what the earlier left.
#include "tests/EndToEnd/RoadSingletons.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlEngine>
#include <QtQuickTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The launch whose objects the singletons of the engine being made are.
Launch *current = nullptr;

} // namespace

class Setup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        // The back end reads its operator's settings on start: short delays here.
        if (!writeBackendSettings(m_folder.filePath(u"data/cloud"_s), 300ms, 300ms, 3))
            qFatal("The back end's settings could not be written.");
        // Asked for once per engine, so each launch's engine gets that launch's objects.
        registerCoreSingletons([] {
            BrivelApp &app = current->app;
            return CoreSingletons{app.brivelManager(), app.notificationManager(), app.adjustManager(),
                                  app.analyticsManager(), &current->linkOpener};
        });
    }

    void prepareEngine(QQmlEngine *engine) override
    {
        // A new engine is a new launch: the last one's window went with its engine.
        release<RoadFixture>();
        release<Launch>();
        current = &make<Launch>(m_folder.path());
        make<RoadFixture>(*current, ++m_launches, photoFolder());
        const auto pasteboard = std::make_shared<SystemPasteboard>();
        ShareSheetMV::setServices(engine, {std::make_shared<LocalPhotoLibrary>(photoFolder()), pasteboard, std::make_shared<RecordingUrlOpener>(), m_folder.filePath(u"export"_s)});
    }

    void tearDown() override { current = nullptr; }

private:
    [[nodiscard]] QString photoFolder() const { return m_folder.filePath(u"photos"_s); }

    QTemporaryDir m_folder;
    int m_launches = 0;
};

QUICK_TEST_MAIN_WITH_SETUP(RoadQuickTest, Setup)
