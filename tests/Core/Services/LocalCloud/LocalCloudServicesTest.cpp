// The services against the embedded cloud and its back end, end to end.
#include "BuildSettings.h"
#include "Core/Services/AuthenticationService.h"
#include "Core/Services/FunctionsService.h"
#include "Core/Services/RemoteConfigService.h"
#include "Core/Services/StorageService.h"
#include "Platform/Cloud/Backend/LocalCloud.h"
#include "tests/Support/TaskOutcome.h"
#include "tests/Support/TestPhotos.h"

#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace Cloud;

namespace {

// Zero delays let training and generation finish promptly. With no seeded catalogue, the test
// creates the album and theme documents it needs.
BackendOptions testOptions()
{
    BackendOptions o;
    o.trainingDelay = 0ms;
    o.generationDelay = 0ms;
    o.seedCatalogue = false;
    return o;
}

// Resource path of the shipped Quovix defaults, handed to LocalCloud.
const QString quovixDefaults = u":/RemoteConfig/Quovix-RemoteConfigDefaults.json"_s;

} // namespace

class LocalCloudServicesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Follows one user from anonymous sign-in through two uploads, album training and a
    // generation, up to the weekly generation limit, using the back end's own error texts.
    void albumToGeneratedImages()
    {
        QTemporaryDir dir;
        {
            // The operator lowered the generation quota in the template.
            QDir().mkpath(dir.filePath(u"backend"_s));
            // The template must exist before LocalCloud is built, so that the first fetch returns
            // these values: 1 generation a week and at least 2 images per album.
            QFile file(dir.filePath(u"backend/remote_config_template.json"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"request_training_per_week": 3, "request_generation_per_week": 1, "album_minimum_images": 2})");
        }
        LocalCloud cloud(dir.path(), testOptions(), quovixDefaults);
        cloud.start();
        // A Quovix prefix plus ".ios" makes RemoteConfigService use the Quovix defaults, whose
        // generation quota is 5.
        const Bundle quovix(QString::fromUtf16(BuildSettings::quovixBundlePrefix) + u".ios"_s);
        RemoteConfigService remoteConfig(cloud.remoteConfig(), quovix);
        // The spy is set up before the fetch can end, so the single fetchEnded signal is not
        // missed.
        QSignalSpy fetched(&remoteConfig, &RemoteConfigService::fetchEnded);
        QCOMPARE(remoteConfig.integer(u"request_generation_per_week"_s), 5); // the shipped default
        AuthenticationService auth(cloud.auth());
        StorageService storage(cloud.storage());
        FunctionsService functions(cloud.functions());

        TaskOutcome<QString> signIn;
        capture(auth.signInAnonymously(), &signIn);
        QTRY_VERIFY(signIn.done);
        // The signed-in uid becomes the owner of the album and the user id in later calls.
        const QString uid = *signIn.value;
        QTRY_COMPARE(auth.userId(), uid);
        // Once the fetch has ended, the service must return the template value 1 in place of the
        // default 5.
        QTRY_COMPARE(fetched.size(), 1);
        QCOMPARE(remoteConfig.integer(u"request_generation_per_week"_s), 1); // from the template

        // The album starts as "new" with no image URLs, owned by the signed-in user; the theme is
        // enabled.
        cloud.database().setDocument(DocumentPath({u"albums"_s, u"A1"_s}),
                                     {{u"class"_s, u"human"_s}, {u"id"_s, u"A1"_s}, {u"created_at"_s, Timestamp::now()}, {u"name"_s, u"Me"_s}, {u"user_id"_s, uid}, {u"status"_s, u"new"_s}, {u"model_flavor"_s, u"flux"_s}, {u"image_urls"_s, ValueArray{}}});
        cloud.database().setDocument(DocumentPath({u"themes"_s, u"t1"_s}),
                                     {{u"id"_s, u"t1"_s}, {u"name"_s, u"Pop Art"_s}, {u"disabled"_s, false}});
        // Uploads reach the album asynchronously, so each step waits on this signal before calling
        // training.
        QSignalSpy added(&cloud.backend(), &LocalBackend::albumImageAdded);

        // Too few photos: the back end's own words reach the caller.
        TaskOutcome<void> early;
        TaskOutcome<StorageMetadata> first;
        capture(storage.uploadImage(photoJpeg(Qt::red), uid, u"A1"_s), &first);
        // With exactly one image recorded, training is refused with the back end's count, "1 of
        // the 2".
        QTRY_COMPARE(added.size(), 1);
        capture(functions.trainAlbum(u"A1"_s, u"human"_s), &early);
        QTRY_VERIFY(early.done);
        QCOMPARE(early.error, u"The album has 1 of the 2 photos it needs."_s);

        TaskOutcome<StorageMetadata> second;
        capture(storage.uploadImage(photoJpeg(Qt::green), uid, u"A1"_s), &second);
        QTRY_COMPARE(added.size(), 2);
        // Re-reads the album document on each call, so later checks see status and URL changes.
        const auto album = [&] { return cloud.database().document(DocumentPath({u"albums"_s, u"A1"_s})).data.value(); };
        QCOMPARE(album().value(u"image_urls"_s).toArray().size(), 2);

        TaskOutcome<GenerateImagesResponse> tooSoon;
        // Generation before training is refused, even with enough photos.
        capture(functions.generateImages(uid, u"A1"_s, u"t1"_s), &tooSoon);
        QTRY_VERIFY(tooSoon.done);
        QCOMPARE(tooSoon.error, u"The album is not trained yet."_s);

        TaskOutcome<void> train;
        capture(functions.trainAlbum(u"A1"_s, u"human"_s), &train);
        QTRY_VERIFY(train.done);
        QVERIFY2(!train.error, qPrintable(train.error.value_or(QString())));
        // Training ends later even with a zero delay, so the test polls for the "trained" status.
        QTRY_COMPARE(album().value(u"status"_s), Value(u"trained"_s));

        TaskOutcome<GenerateImagesResponse> generate;
        capture(functions.generateImages(uid, u"A1"_s, u"t1"_s), &generate);
        QTRY_VERIFY(generate.done);
        QVERIFY2(!generate.error, qPrintable(generate.error.value_or(QString())));
        // The id in the response is the key of the generation document in the "generations"
        // collection.
        const QString id = generate.value->data.generationId.value_or(QString());
        QVERIFY(!id.isEmpty());
        const auto generation = [&] { return cloud.database().document(DocumentPath({u"generations"_s, id})).data.value(); };
        // Generation runs in the background; waits up to 10 s for status "success", then expects
        // four output URLs, each a local file that loads as an image.
        QTRY_COMPARE_WITH_TIMEOUT(generation().value(u"status"_s), Value(u"success"_s), 10000);
        const ValueArray outputs = generation().value(u"output_image_urls"_s).toArray();
        QCOMPARE(outputs.size(), 4);
        for (const Value &url : outputs)
            QVERIFY(!QImage(QUrl(url.toString()).toLocalFile()).isNull());

        // The quota of one generation a week is used up.
        TaskOutcome<GenerateImagesResponse> again;
        // A second generation goes over the template quota of 1 a week.
        capture(functions.generateImages(uid, u"A1"_s, u"t1"_s), &again);
        QTRY_VERIFY(again.done);
        QCOMPARE(again.error, u"The weekly generation limit is reached."_s);
    }
};

QTEST_GUILESS_MAIN(LocalCloudServicesTest)
#include "LocalCloudServicesTest.moc"
