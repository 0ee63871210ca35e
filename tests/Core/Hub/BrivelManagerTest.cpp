/*
 * Drives BrivelManager over fake services to check several behaviours: how its live feeds follow
 * the signed-in user, how weekly training and generation quotas are counted from those feeds and
 * remote config, and how upload, album, generation, training, push token and theme-filter calls
 * behave on success and failure. Rig builds a hub over FakeServiceGraph and the database fake
 * below, with a fixed clock and a Quovix bundle. Each test then pushes lists or failures through
 * the fake listeners and reads the hub's state. Asynchronous results go into TaskOutcome and are
 * awaited with QTRY macros. Errors are traced through the logger's alert signal, a console capture
 * and the crash reporter's error list.
 */
#include "Core/Flavour/Flavour.h"
#include "Core/Hub/BrivelManager.h"
#include "Core/Hub/QuotaCheck.h"
#include "Core/Models/BrivelError.h"
#include "Orbanix/Logger.h"
#include "tests/Support/FakeFirestoreService.h"
#include "tests/Support/FakeServiceGraph.h"
#include "tests/Support/TaskOutcome.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using Cloud::Timestamp;

namespace {

// Builds an album with the given id, status, creation time and owner; its other fields are fixed
// or empty.
Album album(const QString &id, Album::Status status, std::optional<Timestamp> createdAt, const QString &user = u"u1"_s)
{
    return Album{createdAt, std::nullopt, id, u"Rex"_s, status, user, std::nullopt};
}

// Builds a generation with the given id, status and creation time; its other fields hold the same
// fixed test values each time.
Generation generation(const QString &id, Generation::Status status, std::optional<Timestamp> createdAt)
{
    return Generation{u"a1"_s, createdAt, id, std::nullopt, status, u"t1"_s, u"Oil"_s, u"u1"_s, std::nullopt};
}

/// The shared fake database service, whose featured-generation reads also fail with `failReads`.
class Firestore : public FakeFirestoreService
{
public:
    using FakeFirestoreService::FakeFirestoreService;
    // With failReads set, the call throws before reading; otherwise it defers to the base fake.
    QCoro::Task<QList<Generation>> featuredGenerations(QString themeId) override
    {
        if (failReads)
            throw ServiceError(u"Read refused."_s);
        co_return co_await FakeFirestoreService::featuredGenerations(themeId);
    }
};

/// Collects the logger's console lines while it lives; every other message goes on to Qt Test.
class ConsoleLines
{
public:
    // Installs record and keeps the old handler to forward to and restore; the state is static, so
    // only one instance may live at a time.
    ConsoleLines() { s_previous = qInstallMessageHandler(record); }
    ~ConsoleLines()
    {
        qInstallMessageHandler(s_previous);
        // The lines are static, so they must be cleared here or the next instance would start with
        // this one's.
        s_lines.clear();
    }
    [[nodiscard]] const QStringList &lines() const { return s_lines; }

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Only critical messages of the Orbanix category are kept; everything else, other
        // criticals included, goes to the previous handler, so Qt Test still sees it.
        if (type == QtCriticalMsg && qstrcmp(context.category, lcOrbanix().categoryName()) == 0)
            s_lines.append(message);
        else
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};

/// An operation whose service fails: the sign-in, the featured images, the album write.
enum class Failing {
    SignIn,
    FeaturedImages,
    SetAlbum
};

/// Runs the operation whose service fails; true when it answered its empty result.
QCoro::Task<bool> answersEmpty(BrivelManager *hub, Failing operation)
{
    // Each case awaits the hub call and turns its empty result, whether false, an empty list or no
    // album, into true.
    switch (operation) {
    case Failing::SignIn:
        co_return !co_await hub->prepareUser();
    case Failing::FeaturedImages:
        co_return (co_await hub->getFeaturedGenerationImages(u"t1"_s)).isEmpty();
    case Failing::SetAlbum: {
        AlbumBuilder builder;
        builder.albumId = u"A1"_s;
        co_return !co_await hub->setAlbum(builder);
    }
    }
    // Reached only with a value outside the enum; answering false makes the test fail.
    co_return false;
}

/// The hub over the shared fake services and the database service above; a stored user is
/// signed in before the hub is made, as one restored at launch.
struct Rig
{
    FakeServiceGraph services;
    // Declared after services, so it is constructed after them, which it needs because it takes
    // their logger.
    Firestore firestore{services.logger};
    std::unique_ptr<BrivelManager> hub;

    // The stored user is set on both the auth client and the auth state before the hub exists, so
    // the hub starts out signed in.
    explicit Rig(std::optional<QString> storedUser, QJsonObject config = {})
    {
        if (storedUser) {
            services.authClient.setCurrentUser(Cloud::AuthUser{*storedUser});
            services.auth.setUserId(*storedUser);
        }
        services.remoteConfigClient.setActiveValues(config);
        hub = std::make_unique<BrivelManager>(services.hubServices(firestore));
        hub->setBundle(Bundle(bundlePrefix(Flavour::Quovix) + u".ios"_s,
                              {{u"CFBundleName"_s, u"Quovix"_s},
                               {u"CFBundleShortVersionString"_s, u"1.2"_s},
                               {u"CFBundleVersion"_s, u"7"_s}}));
        // The clock is fixed at the same instant that daysBefore counts back from, so quota
        // windows are exact.
        hub->setClock([] { return QDateTime(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC); });
    }
};

Timestamp daysBefore(double days)
{
    const QDateTime now(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC);
    // Days become milliseconds, so fractions work; for example, 7 days is 604,800,000 ms before
    // noon on the fixed date.
    return Timestamp::fromDateTime(now.addMSecs(qint64(-days * 86400000.0)));
}

} // namespace

class BrivelManagerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void feedsStartAbsentAndLoadOnSignIn();
    void repeatedUserIdOpensNoSecondListener();
    void listenerFailureLogsAndClears();
    void trainingQuota_data();
    void trainingQuota();
    void generationQuota_data();
    void generationQuota();
    void quotaCheckWaitsForTheList_data();
    void quotaCheckWaitsForTheList();
    void versionInReview_data();
    void versionInReview();
    void uploadStopsAtFirstFailure();
    void uploadReportsAPhotoThatCannotBeEncoded();
    void setAlbumWritesNewAlbum();
    void generationWithoutIdIsReported();
    void trainingReportsOutcomeAndClass();
    void pushTokenBeforeSignInIsWrittenLater();
    void filteredThemesKeepLatestRequest();
    void failureGoesToItsOutputs_data();
    void failureGoesToItsOutputs();
};

void BrivelManagerTest::feedsStartAbsentAndLoadOnSignIn()
{
    Rig rig(std::nullopt);
    // Without a user, every feed is absent (null), not empty.
    QVERIFY(!rig.hub->featuredThemes() && !rig.hub->collections() && !rig.hub->userAlbums()
            && !rig.hub->userGenerations());
    QCOMPARE(rig.firestore.openListeners(), 0);
    rig.services.authClient.setCurrentUser(Cloud::AuthUser{u"u1"_s});
    // Signing in opens four listeners; QTRY waits because the hub reacts asynchronously.
    QTRY_COMPARE(rig.firestore.openListeners(), 4);
    rig.firestore.albums.send({album(u"a1"_s, Album::Status::New, std::nullopt)});
    rig.firestore.featured.send({});
    // A feed becomes present only once its listener delivers; collections has received nothing, so
    // it stays absent.
    QCOMPARE(rig.hub->userAlbums()->size(), 1);
    QVERIFY(rig.hub->featuredThemes() && rig.hub->featuredThemes()->isEmpty()); // loaded, empty
    QVERIFY(!rig.hub->collections());
}

void BrivelManagerTest::repeatedUserIdOpensNoSecondListener()
{
    Rig rig(u"u1"_s);
    QCOMPARE(rig.firestore.listenCalls, 4);
    rig.services.auth.setUserId(u"u1"_s); // the listener's call with the same user
    QCOMPARE(rig.firestore.listenCalls, 4);
    QCOMPARE(rig.firestore.openListeners(), 4);
    rig.services.auth.setUserId(u"u2"_s);
    // A new user opens four more listeners and cancels the old four, and the albums listener then
    // follows the new user.
    QCOMPARE(rig.firestore.listenCalls, 8);
    QCOMPARE(rig.firestore.openListeners(), 4); // the old ones were cancelled
    QCOMPARE(rig.firestore.lastAlbumsUser, u"u2"_s);
}

void BrivelManagerTest::listenerFailureLogsAndClears()
{
    Rig rig(u"u1"_s);
    rig.firestore.generations.send({generation(u"g1"_s, Generation::Status::Pending, std::nullopt)});
    QVERIFY(rig.hub->userGenerations());
    QSignalSpy alerts(&rig.services.logger, &Logger::alertErrorAssigned);
    // The failure is logged as a critical console message, which ignoreMessage expects so that it
    // does not fail the test.
    QTest::ignoreMessage(QtCriticalMsg, "Missing or insufficient permissions.");
    rig.firestore.generations.fail(ServiceError(u"Missing or insufficient permissions."_s));
    // The failed feed drops back to absent instead of keeping its last list.
    QVERIFY(!rig.hub->userGenerations());
    QCOMPARE(alerts.count(), 0); // console only
    // The albums listener has sent nothing, so albums stay unloaded after the generations failure.
    QCOMPARE(rig.hub->userAlbumsLoaded(), false);
    rig.firestore.albums.send({});
    QVERIFY(rig.hub->userAlbums()); // the other feeds go on
}

void BrivelManagerTest::trainingQuota_data()
{
    QTest::addColumn<int>("limit"); // -1: no value
    QTest::addColumn<QList<Album>>("albums");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("allowed");

    const QList<Album> two = {album(u"a"_s, Album::Status::Trained, daysBefore(1)),
                              album(u"b"_s, Album::Status::Trained, daysBefore(2))};
    QTest::newRow("two trained of two") << 2 << two << true << false;
    QTest::newRow("one trained of two") << 2 << QList<Album>{two.first()} << true << true;
    // The window reaches one week back from the fixed clock: 8 days falls outside and exactly 7
    // falls inside, so the boundary is inclusive.
    QTest::newRow("eight days ago does not count")
        << 2 << QList<Album>{two.first(), album(u"c"_s, Album::Status::Trained, daysBefore(8))} << true << true;
    QTest::newRow("exactly a week ago counts")
        << 2 << QList<Album>{two.first(), album(u"c"_s, Album::Status::Trained, daysBefore(7))} << true << false;
    // An album without a creation time counts as made now, so it falls inside the window.
    QTest::newRow("no creation time counts as now")
        << 2 << QList<Album>{two.first(), album(u"c"_s, Album::Status::Trained, std::nullopt)} << true << false;
    QTest::newRow("pending and failed do not count")
        << 1 << QList<Album>{album(u"c"_s, Album::Status::Pending, daysBefore(1)), album(u"d"_s, Album::Status::Failed, daysBefore(1))} << true << true;
    QTest::newRow("another user's album does not count")
        << 1 << QList<Album>{album(u"c"_s, Album::Status::Trained, daysBefore(1), u"u9"_s)} << true << true;
    // A limit of 0 refuses even with no albums, and a missing config value reads as 0.
    QTest::newRow("limit 0") << 0 << QList<Album>{} << true << false;
    QTest::newRow("no value reads 0") << -1 << QList<Album>{} << true << false;
    // Without a signed-in user, the answer is always no.
    QTest::newRow("no user") << 2 << QList<Album>{} << false << false;
}

void BrivelManagerTest::trainingQuota()
{
    QFETCH(int, limit);
    QFETCH(QList<Album>, albums);
    QFETCH(bool, signedIn);
    QFETCH(bool, allowed);
    QJsonObject config;
    // A negative limit leaves the key out of the config; a present limit is sent as a string.
    if (limit >= 0)
        config.insert(u"request_training_per_week"_s, QString::number(limit));
    Rig rig(signedIn ? std::optional(u"u1"_s) : std::nullopt, config);
    // Only a signed-in rig has an albums listener to feed.
    if (signedIn)
        rig.firestore.albums.send(albums);
    TaskOutcome<bool> outcome;
    // capture runs the task and records its result in outcome; QTRY_VERIFY waits until it is done.
    capture(rig.hub->canRequestTraining(), &outcome);
    QTRY_VERIFY(outcome.done);
    QCOMPARE(*outcome.value, allowed);
}

void BrivelManagerTest::generationQuota_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QList<Generation>>("generations");
    QTest::addColumn<bool>("allowed");
    const auto recent = daysBefore(1);
    // An absent list refuses instead of allowing.
    QTest::newRow("absent list") << false << QList<Generation>{} << false;
    QTest::newRow("pending and success count")
        << true << QList<Generation>{generation(u"1"_s, Generation::Status::Pending, recent), generation(u"2"_s, Generation::Status::Success, recent)} << false;
    QTest::newRow("new and failed do not")
        << true << QList<Generation>{generation(u"1"_s, Generation::Status::New, recent), generation(u"2"_s, Generation::Status::Failed, recent), generation(u"3"_s, Generation::Status::Success, recent)} << true;
}

void BrivelManagerTest::generationQuota()
{
    QFETCH(bool, loaded);
    QFETCH(QList<Generation>, generations);
    QFETCH(bool, allowed);
    // The limit is the string 2.9; two counted generations are refused and one is allowed, so 2.9
    // acts as a limit of 2.
    Rig rig(u"u1"_s, {{u"request_generation_per_week"_s, u"2.9"_s}});
    if (loaded)
        rig.firestore.generations.send(generations);
    TaskOutcome<bool> outcome;
    capture(rig.hub->canRequestGeneration(), &outcome);
    QTRY_VERIFY(outcome.done);
    QCOMPARE(*outcome.value, allowed);
}

void BrivelManagerTest::quotaCheckWaitsForTheList_data()
{
    QTest::addColumn<bool>("training"); // else generation
    QTest::addColumn<QString>("list");  // "arrives", "slow", "signed out", "failed", "fails later"
    QTest::addColumn<int>("counted");   // records that count against the limit of 2
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<QuotaAnswer>("expected");
    // Longer than any test: an answer that waited this long would fail the test.
    const int long_ = 24 * 3600 * 1000;
    for (const bool training : {false, true}) {
        const QString kind = training ? u"training: "_s : u"generation: "_s;
        // Prefixes each row name with its kind and fills the training column first.
        auto row = [&](const QString &name) -> QTestData & { return QTest::newRow(qPrintable(kind + name)) << training; };
        row(u"list arrives under the limit"_s) << u"arrives"_s << 1 << long_ << QuotaAnswer::Allowed;
        row(u"list arrives over the limit"_s) << u"arrives"_s << 2 << long_ << QuotaAnswer::OverLimit;
        // With a 20 ms wait and a list that never comes, the check answers Unknown once the wait
        // runs out.
        row(u"list slower than the wait"_s) << u"slow"_s << 0 << 20 << QuotaAnswer::Unknown;
        row(u"no user signed in: unknown at once"_s) << u"signed out"_s << 0 << long_ << QuotaAnswer::Unknown;
        row(u"listener failed: unknown at once"_s) << u"failed"_s << 0 << long_ << QuotaAnswer::Unknown;
        row(u"listener fails during the wait"_s) << u"fails later"_s << 0 << long_ << QuotaAnswer::Unknown;
    }
}

// Asked before the user's list loaded, the check answers from the list once it arrives, never
// "over the limit" from an absent list; it waits only while the list can still come.
void BrivelManagerTest::quotaCheckWaitsForTheList()
{
    QFETCH(bool, training);
    QFETCH(QString, list);
    QFETCH(int, counted);
    QFETCH(int, waitMs);
    QFETCH(QuotaAnswer, expected);
    // Both limits are 2, so one counted record is under the limit and two reach it.
    Rig rig(list == u"signed out" ? std::nullopt : std::optional(u"u1"_s),
            {{u"request_generation_per_week"_s, u"2"_s}, {u"request_training_per_week"_s, u"2"_s}});
    const ServiceError broken(u"The listener broke."_s);
    // A failed listener leaves the feed unfollowed before the check starts; every other signed-in
    // case is still followed.
    if (list == u"failed") {
        training ? rig.firestore.albums.fail(broken) : rig.firestore.generations.fail(broken);
        QVERIFY(!(training ? rig.hub->userAlbumsFollowed() : rig.hub->userGenerationsFollowed()));
    } else if (list != u"signed out") {
        QVERIFY(training ? rig.hub->userAlbumsFollowed() : rig.hub->userGenerationsFollowed());
    }
    const auto wait = std::chrono::milliseconds(waitMs);
    TaskOutcome<QuotaAnswer> outcome;
    capture(training ? checkTrainingQuota(rig.hub.get(), wait) : checkGenerationQuota(rig.hub.get(), wait),
            &outcome);
    // After 20 ms the check must still be waiting: the wait is a day long, so only the list or its
    // failure can end it.
    if (list == u"arrives" || list == u"fails later") {
        QTest::qWait(20);
        QVERIFY(!outcome.done);
    }
    if (list == u"arrives") {
        if (training) {
            QList<Album> albums;
            for (int i = 0; i < counted; ++i)
                albums.append(album(QString::number(i), Album::Status::Trained, daysBefore(1)));
            rig.firestore.albums.send(albums);
        } else {
            QList<Generation> generations;
            for (int i = 0; i < counted; ++i)
                generations.append(generation(QString::number(i), Generation::Status::Pending, daysBefore(1)));
            rig.firestore.generations.send(generations);
        }
    } else if (list == u"fails later") {
        // A failure during the wait ends it at once with Unknown, never OverLimit.
        training ? rig.firestore.albums.fail(broken) : rig.firestore.generations.fail(broken);
    }
    QTRY_VERIFY(outcome.done);
    QCOMPARE(*outcome.value, expected);
}

void BrivelManagerTest::versionInReview_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<bool>("inReview");
    QTest::newRow("equal") << u"1.2"_s << true;
    // The configured version must match the bundle's short version 1.2 as text, so 1.2.0 does not
    // match.
    QTest::newRow("longer") << u"1.2.0"_s << false;
    // With no configured value, the version never counts as in review.
    QTest::newRow("empty") << QString() << false;
}

void BrivelManagerTest::versionInReview()
{
    QFETCH(QString, configured);
    QFETCH(bool, inReview);
    QJsonObject config;
    if (!configured.isEmpty())
        config.insert(u"version_number_in_review"_s, configured);
    Rig rig(u"u1"_s, config);
    QCOMPARE(rig.hub->isVersionInReview(), inReview);
}

void BrivelManagerTest::uploadStopsAtFirstFailure()
{
    Rig rig(u"u1"_s);
    // The fake fails the third put; numbering counts puts, not photos, so the skipped second photo
    // makes photo 3 the third put.
    rig.services.storageClient.putFault = [](int number, const QString &) -> std::optional<ServiceError> {
        return number == 3 ? std::optional(ServiceError(u"Upload failed."_s)) : std::nullopt;
    };
    AlbumBuilder builder;
    builder.albumId = u"A1"_s;
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int i = 0; i < 6; ++i) {
        AlbumPhotoItem item{PhotosPickerItem{u"/p/%1.jpg"_s.arg(i), {}, 0}, std::nullopt, std::nullopt, std::nullopt};
        if (i != 1) // the second photo has no image: skipped without a log
            item.uiImage = image;
        builder.inputImageItems.append(item);
    }
    QSignalSpy alerts(&rig.services.logger, &Logger::alertErrorAssigned);
    QTest::ignoreMessage(QtCriticalMsg, "Upload failed.");
    TaskOutcome<bool> outcome;
    capture(rig.hub->uploadAlbum(builder), &outcome);
    QTRY_VERIFY(outcome.done);
    QCOMPARE(*outcome.value, false);
    QCOMPARE(rig.services.storageClient.puts.size(), 3); // photos 0, 2 and 3, which failed; 4 and 5 never tried
    // Only the two puts before the failure are stored.
    QCOMPARE(rig.services.storageClient.objects.size(), 2u);
    // The one failure raises exactly one alert.
    QCOMPARE(alerts.count(), 1);
    QVERIFY(rig.services.storageClient.puts.first().path.startsWith(u"users/u1/albums/A1/images/"_s));
    QVERIFY(rig.services.storageClient.puts.first().data.startsWith("\xFF\xD8")); // JPEG
}

void BrivelManagerTest::uploadReportsAPhotoThatCannotBeEncoded()
{
    Rig rig(u"u1"_s);
    AlbumBuilder builder;
    builder.albumId = u"A1"_s;
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Wider than JPEG allows (65,500 pixels): the photo has an image, but no JPEG of it exists.
    QImage tooWide(70'000, 1, QImage::Format_RGB32);
    tooWide.fill(Qt::blue);
    for (const QImage &photo : {image, tooWide, image})
        builder.inputImageItems.append(AlbumPhotoItem{PhotosPickerItem{u"/p/%1.jpg"_s.arg(builder.inputImageItems.size()), {}, 0},
                                                      photo, std::nullopt, std::nullopt});
    QSignalSpy alerts(&rig.services.logger, &Logger::alertErrorAssigned);
    // The encoding failure is reported once, yet the other two photos are still put and the result
    // is false.
    QTest::ignoreMessage(QtCriticalMsg, "A photo could not be encoded as JPEG.");
    TaskOutcome<bool> outcome;
    capture(rig.hub->uploadAlbum(builder), &outcome);
    QTRY_VERIFY(outcome.done);
    QCOMPARE(*outcome.value, false);
    QCOMPARE(rig.services.storageClient.puts.size(), 2); // the others still go up
    QCOMPARE(alerts.count(), 1);
}

void BrivelManagerTest::setAlbumWritesNewAlbum()
{
    // Without a user, setAlbum answers no album and writes nothing.
    Rig noUser(std::nullopt);
    AlbumBuilder builder;
    builder.albumId = u"A1"_s;
    builder.albumClass = u"human"_s;
    builder.name = u"Rex"_s;
    TaskOutcome<std::optional<Album>> none;
    capture(noUser.hub->setAlbum(builder), &none);
    QTRY_VERIFY(none.done);
    QVERIFY(!(*none.value));
    QCOMPARE(noUser.firestore.savedAlbums.size(), 0);

    // The model_flavor from remote config is saved along with the album.
    Rig rig(u"u1"_s, {{u"model_flavor"_s, u"sdxl"_s}});
    TaskOutcome<std::optional<Album>> outcome;
    capture(rig.hub->setAlbum(builder), &outcome);
    QTRY_VERIFY(outcome.done);
    QVERIFY(*outcome.value);
    QCOMPARE(toString((*outcome.value)->status), u"new"_s);
    // A new album starts with a present, empty image list and the signed-in user as owner.
    QCOMPARE((*outcome.value)->imageUrls, std::optional(QStringList{}));
    QCOMPARE((*outcome.value)->userId, u"u1"_s);
    QCOMPARE(rig.firestore.savedAlbums.size(), 1);
    QCOMPARE(rig.firestore.savedFlavors.value(0), u"sdxl"_s);
}

void BrivelManagerTest::generationWithoutIdIsReported()
{
    Rig rig(u"u1"_s);
    // A successful response with no generation_id is reported as a cloud function failure: one
    // alert and no generation.
    rig.services.functionsClient.respond = [](const QString &, const Cloud::Value &) {
        return Cloud::Value(Cloud::FieldMap{{u"success"_s, true}, {u"data"_s, Cloud::FieldMap{}}});
    };
    QSignalSpy alerts(&rig.services.logger, &Logger::alertErrorAssigned);
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(BrivelError::cloudFunctionFailed().description()));
    TaskOutcome<std::optional<Generation>> outcome;
    capture(rig.hub->requestAlbumGeneration(u"a1"_s, u"t1"_s), &outcome);
    QTRY_VERIFY(outcome.done);
    QVERIFY(!(*outcome.value));
    QCOMPARE(alerts.count(), 1);

    rig.services.functionsClient.respond = [](const QString &, const Cloud::Value &) {
        return Cloud::Value(Cloud::FieldMap{{u"success"_s, true},
                                            {u"data"_s, Cloud::FieldMap{{u"generation_id"_s, u"g9"_s}}}});
    };
    // With an id, the generation comes back pending and not featured.
    TaskOutcome<std::optional<Generation>> second;
    capture(rig.hub->requestAlbumGeneration(u"a1"_s, u"t1"_s), &second);
    QTRY_VERIFY(second.done);
    QVERIFY(*second.value);
    QCOMPARE((*second.value)->id, u"g9"_s);
    QCOMPARE(toString((*second.value)->status), u"pending"_s);
    QCOMPARE((*second.value)->featured, std::optional(false));
    // Identity travels with the payload as the function expects.
    const auto payload = rig.services.functionsClient.calls.last().data.toMap();
    QCOMPARE(payload.value(u"userId"_s), Cloud::Value(u"u1"_s));
}

void BrivelManagerTest::trainingReportsOutcomeAndClass()
{
    Rig rig(u"u1"_s);
    rig.services.functionsClient.respond = [](const QString &, const Cloud::Value &) {
        return Cloud::Value(Cloud::FieldMap{{u"success"_s, true}});
    };
    TaskOutcome<bool> ok;
    // With the Quovix bundle and no class given, the request sends albumClass human; after the
    // switch to a Brivel bundle it sends animal.
    capture(rig.hub->requestAlbumTraining(u"a1"_s, std::nullopt), &ok);
    QTRY_VERIFY(ok.done);
    QVERIFY(*ok.value);
    QCOMPARE(rig.services.functionsClient.calls.last().data.toMap().value(u"albumClass"_s), Cloud::Value(u"human"_s));

    rig.hub->setBundle(Bundle(bundlePrefix(Flavour::Brivel) + u".ios"_s));
    rig.services.functionsClient.respond = [](const QString &, const Cloud::Value &) -> Cloud::Value {
        throw ServiceError(u"Album not found."_s);
    };
    // A throwing function gives false, and its message becomes the alert text.
    QTest::ignoreMessage(QtCriticalMsg, "Album not found.");
    TaskOutcome<bool> failed;
    capture(rig.hub->requestAlbumTraining(u"a1"_s, std::nullopt), &failed);
    QTRY_VERIFY(failed.done);
    QVERIFY(!(*failed.value));
    QCOMPARE(rig.services.functionsClient.calls.last().data.toMap().value(u"albumClass"_s), Cloud::Value(u"animal"_s));
    QCOMPARE(rig.services.logger.alertErrorText(), u"Album not found."_s);
}

void BrivelManagerTest::pushTokenBeforeSignInIsWrittenLater()
{
    Rig rig(std::nullopt);
    // Both calls record into one outcome; the wait ends once it is done.
    TaskOutcome<void> done;
    capture(rig.hub->addUserPushToken(u"tok-1"_s), &done);
    capture(rig.hub->addUserPushToken(u"tok-2"_s), &done);
    QTRY_VERIFY(done.done);
    // Before sign-in nothing is written; the token is held.
    QCOMPARE(rig.firestore.pushTokens.size(), 0);
    rig.services.authClient.setCurrentUser(Cloud::AuthUser{u"u1"_s});
    // Signing in writes exactly one document, for the latest token.
    QTRY_COMPARE(rig.firestore.pushTokens.size(), 1);
    const UserPushTokenDocument written = rig.firestore.pushTokens.first();
    QCOMPARE(written.id, u"tok-2"_s); // the latest token
    QCOMPARE(written.userId, u"u1"_s);
    // The app version joins the bundle name, short version and build number: Quovix 1.2 (7).
    QCOMPARE(written.appVersion, u"Quovix 1.2 (7)"_s);
    QCOMPARE(written.osVersion, u"12"_s);
    QCOMPARE(written.deviceModel, u"Desktop"_s);

    rig.firestore.failWrites = true;
    QTest::ignoreMessage(QtCriticalMsg, "Write refused.");
    // Resetting done makes the wait below cover only the third call.
    done = {};
    capture(rig.hub->addUserPushToken(u"tok-3"_s), &done);
    QTRY_VERIFY(done.done);
    QCOMPARE(int(rig.services.reporter.errors.size()), 1); // crash reporter and console, no alert
    QVERIFY(!rig.services.logger.alertError());
}

void BrivelManagerTest::filteredThemesKeepLatestRequest()
{
    Rig rig(u"u1"_s);
    QVERIFY(!rig.hub->filteredThemes());
    // Held reads finish only when released, which lets the test finish c2 before c1.
    rig.firestore.holdThemeReads = true;
    TaskOutcome<void> first, second;
    capture(rig.hub->updateFilteredThemes(u"c1"_s), &first);
    capture(rig.hub->updateFilteredThemes(u"c2"_s), &second);
    rig.firestore.releaseThemeRead(u"c2"_s);
    QTRY_VERIFY(second.done);
    rig.firestore.releaseThemeRead(u"c1"_s);
    QTRY_VERIFY(first.done);
    // The earlier c1 request finishes last, yet the result of the later c2 request stays.
    QCOMPARE(rig.hub->filteredThemes()->value(0).collection, u"c2"_s);

    rig.firestore.holdThemeReads = false;
    rig.firestore.failReads = true;
    TaskOutcome<void> failed;
    capture(rig.hub->updateFilteredThemes(u"c3"_s), &failed);
    QTRY_VERIFY(failed.done);
    QVERIFY(rig.hub->filteredThemes() && rig.hub->filteredThemes()->isEmpty()); // empty, not absent
}

void BrivelManagerTest::failureGoesToItsOutputs_data()
{
    QTest::addColumn<Failing>("operation");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("console");
    // Sign-in and featured-image failures raise an alert only; an album write failure also goes to
    // the console.
    QTest::newRow("sign-in: alert only") << Failing::SignIn << u"Network error."_s << false;
    QTest::newRow("featured images: alert only") << Failing::FeaturedImages << u"Read refused."_s << false;
    QTest::newRow("album write: alert and console") << Failing::SetAlbum << u"Write refused."_s << true;
}

void BrivelManagerTest::failureGoesToItsOutputs()
{
    QFETCH(Failing, operation);
    QFETCH(QString, error);
    QFETCH(bool, console);
    // Sign-in starts with no stored user; the other two operations need one.
    Rig rig(operation == Failing::SignIn ? std::nullopt : std::optional(u"u1"_s));
    // Every service the three use fails; the database fakes fail with their own texts.
    rig.services.authClient.failNextSignIn = ServiceError(error);
    rig.firestore.failReads = true;
    rig.firestore.failWrites = true;
    QSignalSpy alerts(&rig.services.logger, &Logger::alertErrorAssigned);
    // Made just before the call and destroyed at the end, so it catches only this operation's
    // lines and then restores the handler.
    ConsoleLines lines;
    TaskOutcome<bool> outcome;
    capture(answersEmpty(rig.hub.get(), operation), &outcome);
    QTRY_VERIFY(outcome.done);
    QVERIFY(!outcome.error); // never thrown to the caller
    QVERIFY(*outcome.value);
    QCOMPARE(alerts.count(), 1);
    QCOMPARE(alerts.first().first().toString(), error);
    QCOMPARE(lines.lines(), console ? QStringList{error} : QStringList{});
    // None of these failures goes to the crash reporter.
    QVERIFY(rig.services.reporter.errors.isEmpty());
}

QTEST_GUILESS_MAIN(BrivelManagerTest)
#include "BrivelManagerTest.moc"
