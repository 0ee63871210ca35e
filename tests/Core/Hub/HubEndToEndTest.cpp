// The hub over the real local cloud: sign-in, feeds, album write and upload, training,
// generation, quotas and a relaunch.
#include "tests/Support/LocalCoreGraph.h"
#include "tests/Support/TaskOutcome.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// One launch of the app's core over the cloud kept in `folder`.
struct Launch : LocalCoreGraph
{
    // Both launches in albumToGeneration pass the same folder, so whatever the first launch stores
    // there is what the relaunch reads back.
    explicit Launch(const QString &folder)
        : LocalCoreGraph(folder, options(), Bundle(bundlePrefixText() + u".ios"_s))
    {
    }

    static QString bundlePrefixText();
    // Zero delays let training and generation finish as soon as they are requested. Two images per
    // generation is the count checked after generation succeeds. The weekly quotas of one make
    // each second request fail. A minimum of three album images matches the three photos the album
    // test builds.
    static Cloud::BackendOptions options()
    {
        Cloud::BackendOptions o;
        o.trainingDelay = std::chrono::milliseconds(0);
        o.generationDelay = std::chrono::milliseconds(0);
        o.imagesPerGeneration = 2;
        o.remoteConfigSeed = QJsonObject{{u"model_flavor"_s, u"flux"_s},
                                         {u"request_training_per_week"_s, 1},
                                         {u"request_generation_per_week"_s, 1},
                                         {u"album_minimum_images"_s, 3},
                                         {u"version_number_in_review"_s, u""_s}};
        return o;
    }
};

} // namespace

#include "Core/Flavour/Flavour.h"
// Defined after the Flavour include, since it needs Flavour::Quovix to build the prefix that the
// constructor extends with ".ios".
QString Launch::bundlePrefixText()
{
    return bundlePrefix(Flavour::Quovix);
}

class HubEndToEndTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Test mode sends QStandardPaths lookups to test locations, away from the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void albumToGeneration();
    void uploadIntoAnAlbumNeverWrittenFails();
};

void HubEndToEndTest::albumToGeneration()
{
    // The temporary directory outlives the inner block, so the relaunch finds the cloud folder the
    // first launch filled.
    QTemporaryDir dir;
    QString userId;
    // A fixed id lets setAlbum, uploadAlbum, training, generation and findAlbum all refer to the
    // same album.
    QString albumId = u"5B0E3C44-7D0A-4C11-9C1E-2F3A4B5C6D7E"_s;
    {
        // Scoped to the block so this launch is destroyed before the relaunch opens the same
        // folder.
        Launch app(dir.filePath(u"cloud"_s));
        QVERIFY(!app.hub.userAlbums() && !app.hub.featuredThemes());
        // Waits for the remote config so the seeded quotas are in force before canRequestTraining
        // and canRequestGeneration are asked.
        QTRY_VERIFY_WITH_TIMEOUT(app.configFetched, 20000); // the quotas of the back end's template

        // First launch: sign in; the feeds go from absent to loaded.
        TaskOutcome<bool> signedIn;
        capture(app.hub.prepareUser(), &signedIn);
        QTRY_VERIFY(signedIn.done);
        QVERIFY(*signedIn.value);
        QTRY_VERIFY(app.hub.userAlbums() && app.hub.userGenerations());
        QTRY_VERIFY_WITH_TIMEOUT(app.hub.featuredThemes() && !app.hub.featuredThemes()->isEmpty(), 30000);
        // Kept outside the block so the relaunch can check that it signs in as the same user.
        userId = app.auth.userId().value();
        QVERIFY(app.hub.userAlbums()->isEmpty());

        // An album with three photos.
        AlbumBuilder builder;
        builder.albumId = albumId;
        builder.albumClass = u"human"_s;
        builder.name = u"Me"_s;
        for (int i = 0; i < 3; ++i) {
            QImage image(1024, 1024, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 100, 200, 200));
            PhotosPickerItem picker;
            picker.itemIdentifier = u"/photos/%1.jpg"_s.arg(i);
            builder.inputImageItems.append({picker, image, std::nullopt, std::nullopt});
        }
        TaskOutcome<std::optional<Album>> written;
        // The album is written before it is uploaded; uploadIntoAnAlbumNeverWrittenFails shows an
        // upload without this step fails.
        capture(app.hub.setAlbum(builder), &written);
        QTRY_VERIFY(written.done);
        QVERIFY(*written.value);
        TaskOutcome<bool> uploaded;
        capture(app.hub.uploadAlbum(builder), &uploaded);
        QTRY_VERIFY_WITH_TIMEOUT(uploaded.done, 20000);
        QVERIFY(*uploaded.value);
        // Reads the hub's current list on each call, so the QTRY loops below see every update the
        // feed delivers.
        auto findAlbum = [&app, &albumId]() -> std::optional<Album> {
            if (!app.hub.userAlbums())
                return std::nullopt;
            for (const Album &a : *app.hub.userAlbums())
                if (a.id == albumId)
                    return a;
            return std::nullopt;
        };
        QTRY_VERIFY_WITH_TIMEOUT(findAlbum() && findAlbum()->imageURLs().size() == 3, 20000);
        for (const QUrl &url : findAlbum()->imageURLs()) {
            // Uploaded photos come back as local files at the full 1024 by 1024 size.
            QVERIFY(url.isLocalFile());
            QCOMPARE(QImage(url.toLocalFile()).size(), QSize(1024, 1024));
        }

        // Training: the quota allows one; the album turns trained; a second is refused.
        TaskOutcome<bool> mayTrain;
        capture(app.hub.canRequestTraining(), &mayTrain);
        QTRY_VERIFY(mayTrain.done);
        QVERIFY(*mayTrain.value);
        TaskOutcome<bool> trained;
        capture(app.hub.requestAlbumTraining(albumId, std::nullopt), &trained);
        QTRY_VERIFY(trained.done);
        QVERIFY(*trained.value);
        QTRY_VERIFY_WITH_TIMEOUT(findAlbum() && findAlbum()->status == Album::Status::Trained, 20000);
        TaskOutcome<bool> mayTrainAgain;
        capture(app.hub.canRequestTraining(), &mayTrainAgain);
        QTRY_VERIFY(mayTrainAgain.done);
        // The single weekly training quota was used above, so the same check now answers false.
        QVERIFY(!(*mayTrainAgain.value));

        // Generation: pending at once, then success with readable images.
        const QString themeId = app.hub.featuredThemes()->first().id;
        TaskOutcome<std::optional<Generation>> requested;
        capture(app.hub.requestAlbumGeneration(albumId, themeId), &requested);
        QTRY_VERIFY_WITH_TIMEOUT(requested.done, 20000);
        QVERIFY(*requested.value);
        // The request answers with a pending record at once; success only arrives later through
        // the generations feed.
        QVERIFY((*requested.value)->status == Generation::Status::Pending);
        const QString generationId = (*requested.value)->id;
        auto findGeneration = [&app, &generationId]() -> std::optional<Generation> {
            if (!app.hub.userGenerations())
                return std::nullopt;
            for (const Generation &g : *app.hub.userGenerations())
                if (g.id == generationId)
                    return g;
            return std::nullopt;
        };
        QTRY_VERIFY_WITH_TIMEOUT(findGeneration() && findGeneration()->status == Generation::Status::Success, 30000);
        const auto images = findGeneration()->outputImageUrls.value_or(QList<QUrl>{});
        // Two comes from imagesPerGeneration in Launch::options.
        QCOMPARE(images.size(), 2);
        QVERIFY(!QImage(images.first().toLocalFile()).isNull());

        // The generation quota of one is used up; the server refuses too.
        TaskOutcome<bool> mayGenerate;
        capture(app.hub.canRequestGeneration(), &mayGenerate);
        QTRY_VERIFY(mayGenerate.done);
        QVERIFY(!(*mayGenerate.value));
        // The spy starts just before the refused request, so its count of one is exactly the alert
        // for that refusal.
        QSignalSpy alerts(&app.logger, &Logger::alertErrorAssigned);
        TaskOutcome<std::optional<Generation>> refused;
        capture(app.hub.requestAlbumGeneration(albumId, themeId), &refused);
        QTRY_VERIFY_WITH_TIMEOUT(refused.done, 20000);
        QVERIFY(!(*refused.value));
        QCOMPARE(alerts.count(), 1);
    }

    // Relaunch: the same user, one listener per feed.
    Launch again(dir.filePath(u"cloud"_s));
    QCOMPARE(again.auth.userId(), std::optional(userId));
    QTRY_VERIFY(again.hub.userAlbums() && again.hub.userGenerations() && again.hub.collections());
    // The short wait gives any surplus listener time to open, so a duplicate would raise the count
    // above four.
    QTest::qWait(50);
    QCOMPARE(again.cloud.database().listenerCount(), 4);
    // The album written in the first launch is still there after the restart.
    QCOMPARE(again.hub.userAlbums()->size(), 1);
}

void HubEndToEndTest::uploadIntoAnAlbumNeverWrittenFails()
{
    QTemporaryDir dir;
    Launch app(dir.filePath(u"cloud"_s));
    TaskOutcome<bool> signedIn;
    capture(app.hub.prepareUser(), &signedIn);
    QTRY_VERIFY(signedIn.done);
    QVERIFY(*signedIn.value);
    AlbumBuilder builder;
    // This id is never passed to setAlbum, so the cloud has no album record for it.
    builder.albumId = u"0C1D2E3F-4A5B-4C6D-8E7F-901A2B3C4D5E"_s;
    builder.albumClass = u"human"_s;
    builder.name = u"Me"_s;
    for (int i = 0; i < 2; ++i) {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::red);
        builder.inputImageItems.append({PhotosPickerItem{}, image, std::nullopt, std::nullopt});
    }
    // Without setAlbum: the first photo is refused, the user is told, and nothing is stored.
    QSignalSpy alerts(&app.logger, &Logger::alertErrorAssigned);
    TaskOutcome<bool> uploaded;
    capture(app.hub.uploadAlbum(builder), &uploaded);
    QTRY_VERIFY_WITH_TIMEOUT(uploaded.done, 20000);
    QVERIFY(!*uploaded.value);
    QCOMPARE(alerts.count(), 1);
    // Nothing was stored under the user's folder, not even the first photo.
    QVERIFY(!QFileInfo::exists(app.cloud.storage().filePath(u"users/%1"_s.arg(*app.auth.userId()))));
}

QTEST_GUILESS_MAIN(HubEndToEndTest)
#include "HubEndToEndTest.moc"
