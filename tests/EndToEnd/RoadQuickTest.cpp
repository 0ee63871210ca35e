// The whole app, as its executable builds it (BrivelApp on the local platform), over one data
// folder with the back end's delays short. Each tst_*.qml file is a launch of its own: the first
// file starts on an empty folder, every later one relaunches over what the earlier left.
#include "App/BrivelApp.h"
#include "App/LocalAppPlatform.h"
#include "Core/Hub/BrivelManager.h"
#include "Core/Managers/AdjustManager.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Core/Managers/LinkOpener.h"
#include "Core/Managers/NotificationManager.h"
#include "Core/Qml/CoreSingletons.h"
#include "Core/Services/AuthenticationService.h"
#include "Platform/Cloud/Backend/LocalCloud.h"
#include "Platform/Photos/LocalPhotoLibrary.h"
#include "Platform/Share/SystemPasteboard.h"
#include "Gallery/ShareSheetViewMV.h"
#include "tests/Support/BackendSettings.h"
#include "tests/Support/QuickTestSetup.h"
#include "tests/Support/RecordingUrlOpener.h"

#include <QDir>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

/// One launch of the app: its platform over the shared folder and the app built on it.
struct Launch
{
    explicit Launch(const QString &folder)
        : platform(Bundle::main(), folder + u"/data"_s, folder + u"/settings"_s)
        , app(platform)
        , linkOpener(std::make_shared<RecordingUrlOpener>(), app.brivelManager()->authenticationService())
    {
        app.launch();
    }

    LocalAppPlatform platform;
    BrivelApp app;
    LinkOpener linkOpener;
};

Launch *current = nullptr;

} // namespace

/// What the QML tests read besides the screens. Reached in QML as `road`.
class RoadFixture : public QObject
{
    Q_OBJECT
    /// The running app (BrivelApp), for the app's own window.
    Q_PROPERTY(QObject *app READ app CONSTANT)
    /// 1 on the first launch, 2 after a relaunch, ...
    Q_PROPERTY(int launchNumber READ launchNumber CONSTANT)

public:
    RoadFixture(Launch &launch, int number, QString photoFolder)
        : m_launch(launch), m_number(number), m_photoFolder(std::move(photoFolder))
    {
    }

    [[nodiscard]] QObject *app() const { return &m_launch.app; }
    [[nodiscard]] int launchNumber() const { return m_number; }

    /// Listeners open on the local cloud's database now.
    Q_INVOKABLE int listenerCount() const { return m_launch.platform.cloud().database().listenerCount(); }
    /// The pixel sizes of the PNG files the share sheet saved to the photo library, by name.
    Q_INVOKABLE QVariantList savedPhotos() const
    {
        QVariantList photos;
        for (const QFileInfo &file : QDir(m_photoFolder).entryInfoList({u"*.png"_s}, QDir::Files, QDir::Name)) {
            const QImage image(file.filePath(), "PNG");
            photos.append(QVariantMap{{u"name"_s, file.fileName()}, {u"size"_s, image.size()}});
        }
        return photos;
    }

private:
    Launch &m_launch;
    int m_number;
    QString m_photoFolder;
};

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
        m_fixture.reset();
        m_launch.reset();
        m_launch = std::make_unique<Launch>(m_folder.path());
        current = m_launch.get();
        m_fixture = std::make_unique<RoadFixture>(*m_launch, ++m_launches, photoFolder());
        const auto pasteboard = std::make_shared<SystemPasteboard>();
        ShareSheetViewMV::setServices(engine, {std::make_shared<LocalPhotoLibrary>(photoFolder()), pasteboard,
                                               std::make_shared<RecordingUrlOpener>(), m_folder.filePath(u"export"_s)});
        engine->rootContext()->setContextProperty(u"road"_s, m_fixture.get());
    }

    void tearDown() override
    {
        m_fixture.reset();
        current = nullptr;
        m_launch.reset();
    }

private:
    [[nodiscard]] QString photoFolder() const { return m_folder.filePath(u"photos"_s); }

    QTemporaryDir m_folder;
    std::unique_ptr<Launch> m_launch;
    std::unique_ptr<RoadFixture> m_fixture;
    int m_launches = 0;
};

QUICK_TEST_MAIN_WITH_SETUP(RoadQuickTest, Setup)

#include "RoadQuickTest.moc"
