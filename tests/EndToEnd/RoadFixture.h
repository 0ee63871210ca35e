#pragma once

// One launch of the app over the road tests' shared folder, and what the QML tests read besides
// the screens.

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
#include "Platform/UI/ShareSheetMV.h"
#include "tests/Support/BackendSettings.h"
#include "tests/Support/RecordingUrlOpener.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

/// One launch of the app: its platform over the shared folder and the app built on it.
struct Launch
{
    explicit Launch(const QString &folder)
        : platform(Bundle::main(), folder + QStringLiteral("/data"), folder + QStringLiteral("/settings"))
        , app(platform)
        , linkOpener(std::make_shared<RecordingUrlOpener>(), app.brivelManager()->authenticationService())
    {
        app.launch();
    }

    LocalAppPlatform platform;
    BrivelApp app;
    LinkOpener linkOpener;
};

/// What the QML tests read besides the screens. Reached in QML as the `RoadFixtures`
/// singleton of Brivel.RoadTests.
class RoadFixture : public QObject
{
    Q_OBJECT
    /// The running app, for the app's own window.
    Q_PROPERTY(BrivelApp *app READ app CONSTANT)
    /// 1 on the first launch, 2 after a relaunch, ...
    Q_PROPERTY(int launchNumber READ launchNumber CONSTANT)
    /// Listeners open on the local cloud's database now.
    Q_PROPERTY(int listenerCount READ listenerCount)
    /// The PNG files the share sheet saved to the photo library, by name: {name, size (pixels)}.
    Q_PROPERTY(QVariantList savedPhotos READ savedPhotos)

public:
    RoadFixture(Launch &launch, int number, QString photoFolder)
        : m_launch(launch)
        , m_number(number)
        , m_photoFolder(std::move(photoFolder))
    {
    }

    [[nodiscard]] BrivelApp *app() const { return &m_launch.app; }
    [[nodiscard]] int launchNumber() const { return m_number; }

    [[nodiscard]] int listenerCount() const { return m_launch.platform.cloud().database().listenerCount(); }
    [[nodiscard]] QVariantList savedPhotos() const
    {
        QVariantList photos;
        for (const QFileInfo &file : QDir(m_photoFolder).entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
            const QImage image(file.filePath(), "PNG");
            photos.append(QVariantMap{{QStringLiteral("name"), file.fileName()}, {QStringLiteral("size"), image.size()}});
        }
        return photos;
    }

private:
    Launch &m_launch;
    int m_number;
    QString m_photoFolder;
};
