/*
 * Tests LocalCloud, a back end kept in a temporary folder with an SQLite database file and file
 * storage. It covers catalogue seeding at start-up, uploaded photos filling albums, the TrainAlbum
 * and GenerateImagesFromAlbum callables with their refusals, weekly quotas and push notifications,
 * the access rules on the app's reads and writes, jobs left pending and resumed at the next start,
 * and memory held while rendering. Install builds one started cloud with a recording push sender.
 * Tests seed documents through the server-side database(), act through appDatabase(), storage() or
 * functions(), and observe documents, the albumImageAdded and jobEnded signals, and push.sent.
 * Restart tests close an Install in an inner scope and open another on the same folder.
 */
#include "Platform/Cloud/Backend/Catalogue.h"
#include "Platform/Cloud/Backend/LocalCloud.h"
#include "tests/Support/TaskOutcome.h"
#include "tests/Support/TestPhotos.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace Cloud;

// Registers the enum with the meta-type system so it can be a QTest data column and be fetched
// with QFETCH.
Q_DECLARE_METATYPE(Cloud::FunctionsErrorCode)

namespace {

// Seeded as the remote configuration. The limit of 2 per week is what the quota tests rely on: a
// third training or generation in the week is refused.
// seedsTheCatalogueOnceWithoutHoldingUpStartUp expects the template file to equal this object
// exactly.
const QJsonObject quotas{{u"model_flavor"_s, u"flux"_s},
                         {u"request_training_per_week"_s, 2},
                         {u"request_generation_per_week"_s, 2},
                         {u"album_minimum_images"_s, 1},
                         {u"version_number_in_review"_s, u""_s}};

// One delay drives both training and generation. Catalogue seeding is off by default, so most
// tests start with no themes. Three images per generation is what
// generationRendersTheAlbumsPhotosForTheCaller counts among the outputs.
BackendOptions options(std::chrono::milliseconds delay = 0ms, bool catalogue = false)
{
    BackendOptions o;
    o.seedCatalogue = catalogue;
    o.trainingDelay = delay;
    o.generationDelay = delay;
    o.imagesPerGeneration = 3;
    o.remoteConfigSeed = quotas;
    return o;
}

// Written straight to the server database, so no client rule applies; the theme is enabled,
// featured and in collection "c1".
void addTheme(Database &db, const QString &id, const QString &name)
{
    db.setDocument(DocumentPath({u"themes"_s, id}), {{u"id"_s, id}, {u"name"_s, name}, {u"collection"_s, u"c1"_s}, {u"disabled"_s, false}, {u"featured"_s, true}});
}

// created_at is the current time, so an album made here counts toward this week's trainings once
// it is trained; image_urls starts as an empty array.
FieldMap albumFields(const QString &id, const QString &userId, const QString &status)
{
    return {{u"class"_s, u"human"_s}, {u"id"_s, id}, {u"created_at"_s, Timestamp::now()}, {u"name"_s, u"Me"_s}, {u"user_id"_s, userId}, {u"status"_s, status}, {u"model_flavor"_s, u"flux"_s}, {u"image_urls"_s, ValueArray{}}};
}

/// An album as stored some time ago, the same each time it is made.
FieldMap storedAlbum(const QString &id, const QString &userId, const QString &status)
{
    // The fixed times make two albums built from the same arguments compare equal, which the rule
    // tests need to check that a refused write left the stored document untouched.
    FieldMap fields = albumFields(id, userId, status);
    fields.insert(u"created_at"_s, Timestamp{1'700'000'000, 0});
    // Only a trained album carries a training start time, so a write that drops it can be checked
    // (row "own album: training time dropped").
    if (status == u"trained")
        fields.insert(u"training_started_at"_s, Timestamp{1'700'000'100, 0});
    return fields;
}

// Takes the map by value, so the caller's map is left as it was and several rows can start from
// one base.
FieldMap withField(FieldMap fields, const QString &key, const Value &value)
{
    fields.insert(key, value);
    return fields;
}

/// `fields` without `key`.
FieldMap without(FieldMap fields, const QString &key)
{
    // Removing a key that is absent leaves the copy as it was.
    fields.remove(key);
    return fields;
}

/// A client write for the table of access rules: "write" (writeDocument, the app's own path),
/// "set", "update" (turns the stored document into `fields`) or "delete".
struct ClientWrite
{
    // The test body dispatches on this text: any value other than "write", "set" or "update" falls
    // through to a delete.
    QString how;
    // Document path segments; a segment that is exactly "me" is replaced by the signed-in uid
    // before the write.
    QStringList path;
    // Top-level string values equal to "me" are replaced by the uid as well; values nested in
    // arrays or maps are not.
    FieldMap fields;
};

/// A line of /proc/self/status ("VmHWM", "VmRSS") in KB; -1 where there is none.
qint64 statusKb(const QByteArray &key)
{
    // Returns -1 where the file cannot be opened, which the memory test takes as a sign that peak
    // size is not reported.
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // For a line "VmRSS:   12345 kB" the text after "VmRSS:" is trimmed to "12345 kB", split on
    // spaces, and its first part "12345" is read as the number.
    for (const QByteArray &line : status.readAll().split('\n')) {
        // Matching key plus ':' keeps "VmRSS" from also matching a longer key that merely starts
        // with it.
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

/// Starts the process's peak resident size afresh from its current size; false where it cannot.
bool resetPeakMemory()
{
    // Where the file is missing or cannot be opened for writing the function returns false, and
    // the memory test skips.
    QFile refs(u"/proc/self/clear_refs"_s);
    // True only when the open succeeds and write reports exactly one byte written.
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

/// A client read for the table of read rules: "get" a document, "query" a collection with
/// equality filters, "listen" to either, or "update" a document (its mutation reads it);
/// `path` names the document or the collection.
struct ClientRead
{
    // "get" reads once, "listen" subscribes, "update" reads through a mutation; the query flag
    // decides whether path names a collection or a document.
    QString how;
    QStringList path;
    // Each entry becomes one whereEqualTo; string values "me" and "other" are mapped to the two
    // users' ids first.
    FieldMap filters;
    // False means path names one document and filters are not used.
    bool query = false;
};

// Storage URLs are file URLs; a URL that does not name a readable image gives a null QImage, whose
// size is 0 x 0.
QImage imageAt(const Value &url)
{
    return QImage(QUrl(url.toString()).toLocalFile());
}

} // namespace

// Lets the two row structs be stored in QTest data columns.
Q_DECLARE_METATYPE(ClientWrite)
Q_DECLARE_METATYPE(ClientRead)

/// One install's cloud in a temporary folder, started, with a signed-in user.
struct Install
{
    // push is declared before cloud, so it is built first and its address is valid when handed to
    // the cloud, and it is destroyed only after the cloud.
    explicit Install(const QString &folder, BackendOptions o = options())
        : cloud(folder, std::move(o), {}, &push)
    {
        // The cloud is started here, so every test gets a running back end and only has to sign
        // in.
        cloud.start();
    }

    // Returns an empty string when sign-in does not finish within qWaitFor's default wait or ends
    // without a user.
    QString signIn()
    {
        TaskOutcome<AuthUser> outcome;
        capture(cloud.auth().signInAnonymously(), &outcome);
        if (!QTest::qWaitFor([&] { return outcome.done; }) || !outcome.value)
            return {};
        return outcome.value->uid;
    }

    /// Uploads a photo into the album as the signed-in user; true once the album lists it.
    bool addPhoto(const QString &userId, const QString &albumId, const QString &name, QColor colour = Qt::darkCyan)
    {
        // photoJpeg gives a small JPEG of one colour, so photos of different colours have
        // different bytes.
        return addPhotoBytes(userId, albumId, name, photoJpeg(colour));
    }
    bool addPhotoBytes(const QString &userId, const QString &albumId, const QString &name, const QByteArray &bytes)
    {
        // The spy is made before the upload starts, so an albumImageAdded sent during it is not
        // missed; it counts the signal for any album, not only this one.
        QSignalSpy added(&cloud.backend(), &LocalBackend::albumImageAdded);
        TaskOutcome<StorageMetadata> put;
        capture(cloud.storage().putData(u"users/%1/albums/%2/images/%3.jpeg"_s.arg(userId, albumId, name), bytes, {}),
                &put);
        // Waits up to 20 s for the upload, then up to 20 s more for the back end to list the
        // photo; false if either wait ends first or the upload failed.
        return QTest::qWaitFor([&] { return put.done; }, 20000) && !put.error
            && QTest::qWaitFor([&] { return !added.isEmpty(); }, 20000);
    }

    /// The user's album in `status` with one photo per colour, and the user's device registered
    /// for pushes as "token-1".
    bool albumWithPhotos(const QString &userId, const QString &albumId, const QString &status, QList<QColor> colours)
    {
        // Written through the server database, so the album and token exist whatever the client
        // rules allow.
        cloud.database().setDocument(DocumentPath({u"albums"_s, albumId}), albumFields(albumId, userId, status));
        cloud.database().setDocument(DocumentPath({u"users"_s, userId, u"push_tokens"_s, u"token-1"_s}),
                                     {{u"user_id"_s, userId}});
        for (qsizetype i = 0; i < colours.size(); ++i) {
            // Photos are named P1, P2, … in the order of the colours; the first failed upload ends
            // the loop and returns false.
            if (!addPhoto(userId, albumId, u"P%1"_s.arg(i + 1), colours.at(i)))
                return false;
        }
        return true;
    }

    TaskOutcome<Value> call(const QString &name, FieldMap data)
    {
        TaskOutcome<Value> outcome;
        // The call's own time-out is 5 s; the payload map is moved into a Value.
        capture(cloud.functions().call(name, Value(std::move(data)), 5s), &outcome);
        // Longer than the call's own time-out, so an answer or the time-out error is always there.
        if (!QTest::qWaitFor([&] { return outcome.done; }, 20000))
            qWarning("%s did not end", qPrintable(name));
        // When the wait ran out, outcome.done is still false and the caller's checks fail on it.
        return outcome;
    }

    FieldMap document(const QString &collection, const QString &id)
    {
        // A missing document gives an empty map, so value() on it yields an empty Value.
        return cloud.database().document(DocumentPath({collection, id})).data.value_or(FieldMap{});
    }

    // Records every push the back end sends; tests read push.sent for token, category and data.
    RecordingPushSender push;
    LocalCloud cloud;
};

class LocalBackendTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Seeding the catalogue must run after construction, in the background, and not run again over
    // stored documents at the next start.
    void seedsTheCatalogueOnceWithoutHoldingUpStartUp()
    {
        QTemporaryDir dir;
        {
            QElapsedTimer clock;
            clock.start();
            Install install(dir.path(), options(0ms, true));
            // The whole Install, construction and start included, must take under half a second.
            QVERIFY(clock.elapsed() < 500);
            // Right after start-up seeding has not finished, which shows it is not done before the
            // constructor returns.
            QVERIFY(!install.cloud.backend().isReady());
            QTRY_VERIFY_WITH_TIMEOUT(install.cloud.backend().isReady(), 20000);

            const auto themes = install.cloud.database().documents(Query(u"themes"_s)).documents;
            // One theme document per catalogue theme.
            QCOMPARE(themes.size(), Catalogue::themes().size());
            for (const auto &theme : themes) {
                const ValueArray samples = theme.data->value(u"sample_image_urls"_s).toArray();
                QCOMPARE(samples.size(), Catalogue::samplesPerTheme);
                // Each sample must be a file that loads as a 768 x 768 image.
                QCOMPARE(imageAt(samples.first()).size(), QSize(768, 768));
            }
            QCOMPARE(install.cloud.database().documents(Query(u"collections"_s)).documents.size(),
                     Catalogue::collections().size());
            // Exactly one generation of the "astronaut" theme is marked featured.
            const auto featured = install.cloud.database().documents(
                Query(u"generations"_s).whereEqualTo(u"theme_id"_s, u"astronaut"_s).whereEqualTo(u"featured"_s, true));
            QCOMPARE(featured.documents.size(), 1);

            // The template file holds the remote configuration seed as JSON.
            QFile templateFile(install.cloud.backend().templatePath());
            QVERIFY(templateFile.open(QIODevice::ReadOnly));
            QCOMPARE(QJsonDocument::fromJson(templateFile.readAll()).object(), quotas);

            // An operator's change survives the next start.
            FieldMap renamed = *themes.first().data;
            // The inner scope ends after this write, closing the first install so the second
            // reopens the same files.
            renamed.insert(u"name"_s, u"Renamed"_s);
            install.cloud.database().setDocument(themes.first().path, renamed);
        }
        Install again(dir.path(), options(0ms, true));
        QTRY_VERIFY_WITH_TIMEOUT(again.cloud.backend().isReady(), 20000);
        // The first theme in query order is read back; the renamed name shows that seeding at the
        // second start did not rewrite it.
        const auto first = again.cloud.database().documents(Query(u"themes"_s)).documents.first();
        QCOMPARE(first.data->value(u"name"_s), Value(u"Renamed"_s));
    }

    void arrivingPhotosFillTheirAlbum()
    {
        QTemporaryDir dir;
        Install install(dir.path());
        const QString uid = install.signIn();
        // Albums are written straight to the server database; "theirs" belongs to another user but
        // has the same shape.
        install.cloud.database().setDocument(DocumentPath({u"albums"_s, u"a1"_s}), albumFields(u"a1"_s, uid, u"new"_s));
        install.cloud.database().setDocument(DocumentPath({u"albums"_s, u"theirs"_s}),
                                             albumFields(u"theirs"_s, u"someone-else"_s, u"new"_s));
        QVERIFY(install.addPhoto(uid, u"a1"_s, u"P1"_s));
        QVERIFY(install.addPhoto(uid, u"a1"_s, u"P2"_s));
        const FieldMap album = install.document(u"albums"_s, u"a1"_s);
        const ValueArray urls = album.value(u"image_urls"_s).toArray();
        QCOMPARE(urls.size(), 2);
        // The list keeps upload order: P1 first, P2 second.
        QVERIFY(urls.at(0).toString().endsWith(u"/images/P1.jpeg"_s));
        QVERIFY(urls.at(1).toString().endsWith(u"/images/P2.jpeg"_s));
        // The listed URL names a file that loads as an image.
        QVERIFY(!imageAt(urls.at(0)).isNull());
        // album_class is expected to be "human", the same as the "class" field albumFields stores.
        QCOMPARE(album.value(u"album_class"_s), Value(u"human"_s));

        // A photo in the caller's folder naming another user's album is refused (see
        // refusesUploadsOutsideTheCallersAlbums); the album's own photos still arrive.
        QSignalSpy added(&install.cloud.backend(), &LocalBackend::albumImageAdded);
        // The spy was made after P1 and P2, so it counts only photos that arrive from here on.
        TaskOutcome<StorageMetadata> stray;
        capture(install.cloud.storage().putData(u"users/%1/albums/theirs/images/P3.jpeg"_s.arg(uid), photoJpeg(Qt::red), {}),
                &stray);
        QTRY_VERIFY(stray.done);
        QVERIFY2(stray.error, "a photo for another user's album was stored");
        QVERIFY(install.addPhoto(uid, u"a1"_s, u"P4"_s));
        // Only P4 was added; the refused stray produced no signal.
        QCOMPARE(added.size(), 1);
        // The other user's album still lists nothing.
        QCOMPARE(install.document(u"albums"_s, u"theirs"_s).value(u"image_urls"_s), Value(ValueArray{}));
    }

    void refusesUploadsOutsideTheCallersAlbums_data()
    {
        // Any path starting "users/me/" has "me" replaced with the uid in the test.
        QTest::addColumn<QString>("path"); // "me": the signed-in user
        QTest::addColumn<int>("code");
        // Stored before each row: the user's album "a1" with eight photos, the user's empty album
        // "a2", another user's album "theirs".
        const int unauthorized = int(StorageErrorCode::Unauthorized);
        // Every row expects Unauthorized except the ninth photo, which is refused for the album's
        // size instead.
        QTest::newRow("an album that does not exist") << u"users/me/albums/none/images/P.jpeg"_s << unauthorized;
        QTest::newRow("another user's album, in the user's folder") << u"users/me/albums/theirs/images/P.jpeg"_s
                                                                    << unauthorized;
        QTest::newRow("another user's album, in its owner's folder")
            << u"users/someone-else/albums/theirs/images/P.jpeg"_s << unauthorized;
        // "a1" already holds eight photos when this row runs, so the path itself is allowed and
        // only the count refuses it.
        QTest::newRow("the ninth photo of an album") << u"users/me/albums/a1/images/P9.jpeg"_s
                                                     << int(StorageErrorCode::QuotaExceeded);
        // Only files directly inside an album's images folder are accepted; a file beside that
        // folder or one level below it is refused.
        QTest::newRow("an album's folder, beside its photos") << u"users/me/albums/a2/notes.jpeg"_s << unauthorized;
        QTest::newRow("an album's photos, one folder deeper") << u"users/me/albums/a2/images/x/P.jpeg"_s << unauthorized;
    }
    void refusesUploadsOutsideTheCallersAlbums()
    {
        QFETCH(QString, path);
        QFETCH(int, code);
        QTemporaryDir dir;
        Install install(dir.path());
        const QString uid = install.signIn();
        // Only the "users/me/" prefix is rewritten; the row naming the other user's folder is left
        // as given.
        path.replace(u"users/me/"_s, u"users/%1/"_s.arg(uid));
        // Eight photos fill "a1", which is what makes the ninth-photo row hit the limit.
        QVERIFY(install.albumWithPhotos(uid, u"a1"_s, u"new"_s, QList<QColor>(8, Qt::red)));
        auto &server = install.cloud.database();
        server.setDocument(DocumentPath({u"albums"_s, u"a2"_s}), albumFields(u"a2"_s, uid, u"new"_s));
        server.setDocument(DocumentPath({u"albums"_s, u"theirs"_s}), albumFields(u"theirs"_s, u"someone-else"_s, u"new"_s));
        // Drops the last two segments of the file path, the uid folder and "P.jpeg", so the walk
        // covers every user's folder, the other user's included.
        const QString objects = install.cloud.storage().filePath(u"users/%1/P.jpeg"_s.arg(uid)).section(u'/', 0, -3);
        const auto storedFiles = [&] {
            QStringList files;
            for (QDirIterator it(objects, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
                files.append(it.next());
            return files;
        };
        // The snapshot already holds a1's eight photos, so the later comparison shows nothing was
        // added or removed.
        const QStringList before = storedFiles();
        QSignalSpy added(&install.cloud.backend(), &LocalBackend::albumImageAdded);

        // Many at once, as a client that does not wait for the answers: each is refused.
        std::vector<TaskOutcome<StorageMetadata>> puts(12);
        // Twelve puts of the same path start before any answer, so each must be refused even while
        // others are still being handled.
        for (auto &put : puts)
            capture(install.cloud.storage().putData(path, photoJpeg(Qt::blue), {}), &put);
        // Waits up to 20 s until every put has an answer.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(puts.cbegin(), puts.cend(), [](const auto &p) { return p.done; }), 20000);
        for (const auto &put : puts) {
            QVERIFY2(put.error, "an upload was reported stored");
            QCOMPARE(failureAs<ServiceError>(put)->domain(), u"storage"_s);
            // Each put carries the row's expected code, not only some refusal.
            QCOMPARE(failureAs<ServiceError>(put)->code(), code);
        }
        // Nothing was stored, and no album lists anything new: a call answered now comes after
        // the back end's handling of the puts.
        QCOMPARE(storedFiles(), before);
        // An album that does not exist gives NotFound; the answer matters only as proof that the
        // back end has handled the puts.
        QCOMPARE(failureAs<ServiceError>(install.call(u"TrainAlbum"_s, {{u"albumId"_s, u"none"_s}, {u"albumClass"_s, u"human"_s}}))->code(),
                 int(FunctionsErrorCode::NotFound));
        QVERIFY(added.isEmpty());
        QCOMPARE(install.document(u"albums"_s, u"a1"_s).value(u"image_urls"_s).toArray().size(), 8);
        QCOMPARE(install.document(u"albums"_s, u"a2"_s).value(u"image_urls"_s), Value(ValueArray{}));
        QCOMPARE(install.document(u"albums"_s, u"theirs"_s).value(u"image_urls"_s), Value(ValueArray{}));

        // An album made afterwards with the refused id starts empty, and takes its own photos.
        if (path.contains(u"/albums/none/"_s)) {
            server.setDocument(DocumentPath({u"albums"_s, u"none"_s}), albumFields(u"none"_s, uid, u"new"_s));
            QVERIFY(install.addPhoto(uid, u"none"_s, u"P1"_s));
            // Exactly one photo, so none of the twelve refused uploads were kept for this id.
            QCOMPARE(install.document(u"albums"_s, u"none"_s).value(u"image_urls"_s).toArray().size(), 1);
        }
    }

    void refusesWhatTheHostedBackEndRefuses_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("albumId");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<FunctionsErrorCode>("code");
        // Not signed in is checked first, so the album named does not matter for this row.
        QTest::newRow("train: nobody signed in") << u"TrainAlbum"_s << u"fresh"_s << false << FunctionsErrorCode::Unauthenticated;
        QTest::newRow("train: another user's album") << u"TrainAlbum"_s << u"theirs"_s << true << FunctionsErrorCode::PermissionDenied;
        QTest::newRow("train: no such album") << u"TrainAlbum"_s << u"nothing"_s << true << FunctionsErrorCode::NotFound;
        QTest::newRow("train: no photos yet") << u"TrainAlbum"_s << u"empty"_s << true << FunctionsErrorCode::FailedPrecondition;
        // The quota rows set up extra documents in the test body, picked out by "quota" in their
        // tag.
        QTest::newRow("train: past the weekly quota") << u"TrainAlbum"_s << u"fresh"_s << true << FunctionsErrorCode::ResourceExhausted;
        QTest::newRow("generate: another user's album") << u"GenerateImagesFromAlbum"_s << u"theirs"_s << true
                                                        << FunctionsErrorCode::PermissionDenied;
        QTest::newRow("generate: untrained album") << u"GenerateImagesFromAlbum"_s << u"fresh"_s << true
                                                   << FunctionsErrorCode::FailedPrecondition;
        // The quota row uses the trained album so only the weekly count can refuse it.
        QTest::newRow("generate: past the weekly quota") << u"GenerateImagesFromAlbum"_s << u"trained"_s << true
                                                         << FunctionsErrorCode::ResourceExhausted;
    }
    void refusesWhatTheHostedBackEndRefuses()
    {
        QFETCH(QString, function);
        QFETCH(QString, albumId);
        QFETCH(bool, signedIn);
        QFETCH(FunctionsErrorCode, code);
        QTemporaryDir dir;
        Install install(dir.path());
        // Without a sign-in a made-up uid owns the caller's albums, and the call goes out with no
        // user.
        const QString uid = signedIn ? install.signIn() : u"u-absent"_s;
        auto &db = install.cloud.database();
        // "theirs" is trained, so a generation on it fails on ownership rather than on training
        // state.
        db.setDocument(DocumentPath({u"albums"_s, u"theirs"_s}), albumFields(u"theirs"_s, u"someone-else"_s, u"trained"_s));
        db.setDocument(DocumentPath({u"albums"_s, u"empty"_s}), albumFields(u"empty"_s, uid, u"new"_s));
        db.setDocument(DocumentPath({u"albums"_s, u"fresh"_s}), albumFields(u"fresh"_s, uid, u"new"_s));
        db.setDocument(DocumentPath({u"albums"_s, u"trained"_s}), albumFields(u"trained"_s, uid, u"trained"_s));
        addTheme(db, u"astronaut"_s, u"Astronaut"_s);
        if (signedIn)
            QVERIFY(install.addPhoto(uid, u"fresh"_s, u"P1"_s));
        // The data tag of the running row decides whether quota documents are added.
        const bool quota = QString::fromUtf8(QTest::currentDataTag()).contains(u"quota"_s);
        // Together with the "trained" album stored above, the pending "t2" makes two this week, so
        // training "fresh" would be the third.
        if (quota && function == u"TrainAlbum") {
            // Two trained this week (one of them pending counts as well).
            db.setDocument(DocumentPath({u"albums"_s, u"t2"_s}), albumFields(u"t2"_s, uid, u"pending"_s));
        }
        // One finished and one pending generation, both made now, reach the weekly limit of 2; the
        // pending one counts too.
        if (quota && function == u"GenerateImagesFromAlbum") {
            // id picks the status: "g1" success, "g2" pending.
            for (const QString &id : {u"g1"_s, u"g2"_s})
                db.setDocument(DocumentPath({u"generations"_s, id}),
                               {{u"user_id"_s, uid}, {u"status"_s, id == u"g1" ? u"success"_s : u"pending"_s}, {u"created_at"_s, Timestamp::now()}});
        }
        // The payload carries every key either callable reads, including a userId naming another
        // user, so only the checks under test can refuse it.
        const auto outcome = install.call(function, {{u"albumId"_s, albumId}, {u"albumClass"_s, u"human"_s}, {u"themeId"_s, u"astronaut"_s}, {u"userId"_s, u"someone-else"_s}});
        QVERIFY(outcome.done);
        QVERIFY2(outcome.error, "the call was accepted");
        QCOMPARE(failureAs<ServiceError>(outcome)->code(), int(code));
        // A refused call sends no push.
        QVERIFY(install.push.sent.isEmpty());
    }

    void trainingMovesThroughPendingAndPushes()
    {
        QTemporaryDir dir;
        // 300 ms delays let the test see the album pending before the job ends.
        Install install(dir.path(), options(300ms));
        const QString uid = install.signIn();
        QVERIFY(install.albumWithPhotos(uid, u"a1"_s, u"new"_s, {Qt::darkCyan}));

        QSignalSpy ended(&install.cloud.backend(), &LocalBackend::jobEnded);
        // The payload's albumClass "animal" is used in place of the album's own class "human".
        const auto reply = install.call(u"TrainAlbum"_s, {{u"albumId"_s, u"a1"_s}, {u"albumClass"_s, u"animal"_s}});
        QVERIFY2(!reply.error, qPrintable(reply.error.value_or(QString())));
        QCOMPARE(*reply.value, Value(FieldMap{{u"success"_s, true}}));
        // Once the call has answered, the album is already pending and carries the class from the
        // payload.
        QCOMPARE(install.document(u"albums"_s, u"a1"_s).value(u"status"_s), Value(u"pending"_s));
        QCOMPARE(install.document(u"albums"_s, u"a1"_s).value(u"album_class"_s), Value(u"animal"_s));

        // jobEnded fires once the 300 ms training delay has passed and the job has ended.
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(install.document(u"albums"_s, u"a1"_s).value(u"status"_s), Value(u"trained"_s));
        QCOMPARE(install.push.sent.size(), 1);
        // "token-1" is the token albumWithPhotos registered for the user.
        QCOMPARE(install.push.sent.first().token, u"token-1"_s);
        QCOMPARE(install.push.sent.first().category, u"TRAINING_SUCCESS"_s);
        QCOMPARE(install.push.sent.first().data.value(u"album_id"_s), u"a1"_s);

        // A trained album is not trained again.
        const auto again = install.call(u"TrainAlbum"_s, {{u"albumId"_s, u"a1"_s}, {u"albumClass"_s, u"animal"_s}});
        QCOMPARE(failureAs<ServiceError>(again)->code(), int(FunctionsErrorCode::FailedPrecondition));
    }

    void generationRendersTheAlbumsPhotosForTheCaller()
    {
        QTemporaryDir dir;
        Install install(dir.path(), options(300ms));
        const QString uid = install.signIn();
        addTheme(install.cloud.database(), u"astronaut"_s, u"Astronaut"_s);
        // The album is stored already trained, so generation can start at once.
        QVERIFY(install.albumWithPhotos(uid, u"a1"_s, u"trained"_s, {Qt::red, Qt::blue}));

        QSignalSpy ended(&install.cloud.backend(), &LocalBackend::jobEnded);
        // userId names another user, yet the stored generation belongs to the caller, so the
        // callable goes by the caller and not by the payload.
        const auto reply = install.call(u"GenerateImagesFromAlbum"_s, {{u"userId"_s, u"someone-else"_s}, {u"albumId"_s, u"a1"_s}, {u"themeId"_s, u"astronaut"_s}});
        QVERIFY2(!reply.error, qPrintable(reply.error.value_or(QString())));
        QCOMPARE(reply.value->toMap().value(u"success"_s), Value(true));
        // The new generation's id comes back under data.generation_id in the reply.
        const QString id = reply.value->toMap().value(u"data"_s).toMap().value(u"generation_id"_s).toString();
        QVERIFY(!id.isEmpty());
        FieldMap generation = install.document(u"generations"_s, id);
        QCOMPARE(generation.value(u"status"_s), Value(u"pending"_s));
        QCOMPARE(generation.value(u"user_id"_s), Value(uid));
        // The theme's name is copied into the generation when it is made.
        QCOMPARE(generation.value(u"theme_name"_s), Value(u"Astronaut"_s));
        QVERIFY(generation.value(u"created_at"_s).isTimestamp());

        // Up to 10 s for the rendering to end.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10000);
        generation = install.document(u"generations"_s, id);
        QCOMPARE(generation.value(u"status"_s), Value(u"success"_s));
        const ValueArray outputs = generation.value(u"output_image_urls"_s).toArray();
        // Three outputs, the imagesPerGeneration set by options().
        QCOMPARE(outputs.size(), 3);
        for (const Value &url : outputs)
            QCOMPARE(imageAt(url).size(), QSize(1024, 1024));
        QCOMPARE(install.push.sent.size(), 1);
        QCOMPARE(install.push.sent.first().category, u"GENERATION_SUCCESS"_s);
        QCOMPARE(install.push.sent.first().data.value(u"generation_id"_s), id);
    }

    void vanishedPhotosEndTheJobAsFailed()
    {
        QTemporaryDir dir;
        Install install(dir.path(), options(300ms));
        const QString uid = install.signIn();
        QVERIFY(install.albumWithPhotos(uid, u"a1"_s, u"new"_s, {Qt::darkCyan}));
        QSignalSpy ended(&install.cloud.backend(), &LocalBackend::jobEnded);
        // The call is accepted while the photo still exists.
        QVERIFY(!install.call(u"TrainAlbum"_s, {{u"albumId"_s, u"a1"_s}, {u"albumClass"_s, u"human"_s}}).error);
        // The file is removed from disk inside the 300 ms delay, before the job reads the photos.
        QVERIFY(QFile::remove(install.cloud.storage().filePath(u"users/%1/albums/a1/images/P1.jpeg"_s.arg(uid))));
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(install.document(u"albums"_s, u"a1"_s).value(u"status"_s), Value(u"failed"_s));
        // The failure is also pushed to the user's device.
        QCOMPARE(install.push.sent.first().category, u"TRAINING_FAILED"_s);
    }

    void pendingJobsEndAtTheNextStart()
    {
        QTemporaryDir dir;
        QString uid;
        QString generationId;
        {
            // An hour's delay keeps both jobs pending while this first install is open.
            Install install(dir.path(), options(1h));
            uid = install.signIn();
            auto &db = install.cloud.database();
            db.setDocument(DocumentPath({u"albums"_s, u"a1"_s}), albumFields(u"a1"_s, uid, u"new"_s));
            db.setDocument(DocumentPath({u"albums"_s, u"a2"_s}), albumFields(u"a2"_s, uid, u"trained"_s));
            addTheme(db, u"winter"_s, u"Winter Wonderland"_s);
            QVERIFY(install.addPhoto(uid, u"a1"_s, u"P1"_s));
            QVERIFY(install.addPhoto(uid, u"a2"_s, u"P1"_s));
            QVERIFY(!install.call(u"TrainAlbum"_s, {{u"albumId"_s, u"a1"_s}, {u"albumClass"_s, u"human"_s}}).error);
            const auto reply = install.call(u"GenerateImagesFromAlbum"_s, {{u"albumId"_s, u"a2"_s}, {u"themeId"_s, u"winter"_s}});
            QVERIFY(!reply.error);
            generationId = reply.value->toMap().value(u"data"_s).toMap().value(u"generation_id"_s).toString();
        } // the app quits with both jobs pending
        // The relaunched install uses options() with no delay, so the resumed jobs end promptly.
        Install relaunched(dir.path());
        QSignalSpy ended(&relaunched.cloud.backend(), &LocalBackend::jobEnded);
        // Both the training and the generation end after the restart, within 20 s.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000);
        QCOMPARE(relaunched.document(u"albums"_s, u"a1"_s).value(u"status"_s), Value(u"trained"_s));
        QCOMPARE(relaunched.document(u"generations"_s, generationId).value(u"status"_s), Value(u"success"_s));
    }

    void appWritesFollowTheHostedRules_data()
    {
        QTest::addColumn<ClientWrite>("write");
        QTest::addColumn<bool>("allowed");
        // Placeholders: "me" is the signed-in user. Stored before each row: the user's album
        // "mine" (new), the user's trained album "done", another user's album "theirs", and the
        // user's push token "t1".
        const FieldMap fresh = albumFields(u"a9"_s, u"me"_s, u"new"_s);
        // Built with the same fixed times as the stored "mine", so a row differs from the stored
        // album only in the field it changes.
        const FieldMap mine = storedAlbum(u"mine"_s, u"me"_s, u"new"_s);
        const QStringList albumA9{u"albums"_s, u"a9"_s};
        const QStringList albumMine{u"albums"_s, u"mine"_s};
        // created_at is a server-timestamp marker rather than a fixed time.
        const FieldMap token{{u"user_id"_s, u"me"_s}, {u"created_at"_s, ServerTimestamp{}}, {u"app_version"_s, u"1.0"_s}};

        QTest::newRow("a new album") << ClientWrite{u"write"_s, albumA9, fresh} << true;
        QTest::newRow("a new album, written at once") << ClientWrite{u"set"_s, albumA9, fresh} << true;
        // A new album may leave out its photo list.
        QTest::newRow("a new album without photo list") << ClientWrite{u"write"_s, albumA9, without(fresh, u"image_urls"_s)} << true;
        QTest::newRow("an own album renamed") << ClientWrite{u"write"_s, albumMine, withField(mine, u"name"_s, u"Rex"_s)} << true;
        QTest::newRow("the user's push token") << ClientWrite{u"write"_s, {u"users"_s, u"me"_s, u"push_tokens"_s, u"t2"_s}, token} << true;
        // "t1" is stored already, so this row rewrites an existing token.
        QTest::newRow("the user's push token again") << ClientWrite{u"write"_s, {u"users"_s, u"me"_s, u"push_tokens"_s, u"t1"_s}, token} << true;

        // A new album must be "new", owned by the caller, with no photos and no training time;
        // each refused row below breaks one of these.
        QTest::newRow("a new album already trained") << ClientWrite{u"write"_s, albumA9, withField(fresh, u"status"_s, u"trained"_s)} << false;
        QTest::newRow("a new album pending") << ClientWrite{u"set"_s, albumA9, withField(fresh, u"status"_s, u"pending"_s)} << false;
        QTest::newRow("a new album without status") << ClientWrite{u"write"_s, albumA9, without(fresh, u"status"_s)} << false;
        QTest::newRow("a new album of another user") << ClientWrite{u"write"_s, albumA9, withField(fresh, u"user_id"_s, u"someone-else"_s)} << false;
        QTest::newRow("a new album with photos") << ClientWrite{u"write"_s, albumA9, withField(fresh, u"image_urls"_s, ValueArray{u"file:///x.jpeg"_s})} << false;
        QTest::newRow("a new album with a training time") << ClientWrite{u"write"_s, albumA9, withField(fresh, u"training_started_at"_s, Timestamp::now())} << false;
        QTest::newRow("own album: status") << ClientWrite{u"write"_s, albumMine, withField(mine, u"status"_s, u"trained"_s)} << false;
        // The same change made through an update is refused as well.
        QTest::newRow("own album: status, in an update") << ClientWrite{u"update"_s, albumMine, withField(mine, u"status"_s, u"trained"_s)} << false;
        QTest::newRow("own album: user") << ClientWrite{u"write"_s, albumMine, withField(mine, u"user_id"_s, u"someone-else"_s)} << false;
        // Timestamp{1, 0} differs from the stored creation time.
        QTest::newRow("own album: creation time") << ClientWrite{u"write"_s, albumMine, withField(mine, u"created_at"_s, Timestamp{1, 0})} << false;
        QTest::newRow("own album: its id") << ClientWrite{u"write"_s, albumMine, withField(mine, u"id"_s, u"other"_s)} << false;
        QTest::newRow("own album: its class given") << ClientWrite{u"write"_s, albumMine, withField(mine, u"album_class"_s, u"animal"_s)} << false;
        QTest::newRow("own album: photos") << ClientWrite{u"write"_s, albumMine, withField(mine, u"image_urls"_s, ValueArray{u"file:///x.jpeg"_s})} << false;
        // "done" is stored trained with a training time; writing it back without that field is
        // refused.
        QTest::newRow("own album: training time dropped") << ClientWrite{u"write"_s, {u"albums"_s, u"done"_s}, without(storedAlbum(u"done"_s, u"me"_s, u"trained"_s), u"training_started_at"_s)} << false;
        // Even the owner may not delete an album.
        QTest::newRow("own album deleted") << ClientWrite{u"delete"_s, albumMine, {}} << false;
        QTest::newRow("another user's album taken over") << ClientWrite{u"write"_s, {u"albums"_s, u"theirs"_s}, albumFields(u"theirs"_s, u"me"_s, u"new"_s)} << false;
        // Themes, collections, generations and the user document cannot be written by the app at
        // all.
        QTest::newRow("a theme") << ClientWrite{u"write"_s, {u"themes"_s, u"astronaut"_s}, FieldMap{{u"name"_s, u"Mine"_s}, {u"user_id"_s, u"me"_s}}} << false;
        QTest::newRow("a collection") << ClientWrite{u"set"_s, {u"collections"_s, u"c1"_s}, FieldMap{{u"order"_s, 1}}} << false;
        QTest::newRow("a generation of the user") << ClientWrite{u"write"_s, {u"generations"_s, u"g1"_s}, FieldMap{{u"user_id"_s, u"me"_s}, {u"status"_s, u"failed"_s}}} << false;
        QTest::newRow("the user's own document") << ClientWrite{u"write"_s, {u"users"_s, u"me"_s}, FieldMap{{u"user_id"_s, u"me"_s}}} << false;
        // A push token is allowed only under the caller's own folder and naming the caller as
        // user_id.
        QTest::newRow("another user's push token") << ClientWrite{u"write"_s, {u"users"_s, u"someone-else"_s, u"push_tokens"_s, u"t2"_s}, withField(token, u"user_id"_s, u"someone-else"_s)} << false;
        QTest::newRow("a push token naming another user") << ClientWrite{u"write"_s, {u"users"_s, u"me"_s, u"push_tokens"_s, u"t2"_s}, withField(token, u"user_id"_s, u"someone-else"_s)} << false;
    }
    void appWritesFollowTheHostedRules()
    {
        QFETCH(ClientWrite, write);
        QFETCH(bool, allowed);
        QTemporaryDir dir;
        Install install(dir.path());
        const QString uid = install.signIn();
        // Maps exactly "me" to the uid and leaves any other text as it is.
        const auto me = [&](QString text) { return text == u"me" ? uid : text; };
        auto &server = install.cloud.database();
        // These documents go through the server database, so they exist whatever the client rules
        // allow.
        server.setDocument(DocumentPath({u"albums"_s, u"mine"_s}), storedAlbum(u"mine"_s, uid, u"new"_s));
        server.setDocument(DocumentPath({u"albums"_s, u"done"_s}), storedAlbum(u"done"_s, uid, u"trained"_s));
        server.setDocument(DocumentPath({u"albums"_s, u"theirs"_s}), albumFields(u"theirs"_s, u"someone-else"_s, u"new"_s));
        server.setDocument(DocumentPath({u"users"_s, uid, u"push_tokens"_s, u"t1"_s}), {{u"user_id"_s, uid}});
        addTheme(server, u"astronaut"_s, u"Astronaut"_s);

        QStringList segments;
        for (const QString &segment : write.path)
            segments.append(me(segment));
        const DocumentPath path(segments);
        FieldMap fields;
        // Only top-level string values are mapped; other values are copied unchanged.
        for (auto it = write.fields.cbegin(); it != write.fields.cend(); ++it)
            fields.insert(it.key(), it.value().isString() ? Value(me(it.value().toString())) : it.value());
        // Kept so a refused write can be shown to have left the stored document exactly as it was.
        const std::optional<FieldMap> before = server.document(path).data;

        Database &app = install.cloud.appDatabase();
        std::optional<ServiceError> refusal;
        try {
            // writeDocument reports a refusal through its outcome; set, update and delete below
            // report it by throwing ServiceError, caught after the branches.
            if (write.how == u"write") {
                TaskOutcome<void> outcome;
                capture(app.writeDocument(path, fields), &outcome);
                QTRY_VERIFY(outcome.done);
                if (outcome.exception)
                    refusal = failureAs<ServiceError>(outcome);
            } else if (write.how == u"set") {
                // No await: the refusal is checked as an exception thrown by this call.
                app.setDocument(path, fields);
            } else if (write.how == u"update") {
                // The mutation ignores the current document and returns the row's fields, so the
                // update replaces the document as a whole.
                app.updateDocument(path, [&](const std::optional<FieldMap> &) { return std::optional(fields); });
            } else {
                // Every other value of how, here only "delete", deletes the document.
                app.deleteDocument(path);
            }
        } catch (const ServiceError &error) {
            // Copies the thrown error so both kinds of refusal are checked the same way.
            refusal = error;
        }
        const std::optional<FieldMap> after = server.document(path).data;
        if (allowed) {
            QVERIFY2(!refusal, qPrintable(refusal ? refusal->description() : QString()));
            // An allowed write leaves a stored document owned by the caller; an absent one gives
            // an empty map whose user_id does not match.
            QCOMPARE(after.value_or(FieldMap{}).value(u"user_id"_s), Value(uid));
        } else {
            QVERIFY2(refusal, "the write was allowed");
            QCOMPARE(refusal->domain(), u"database"_s);
            // permissionDeniedCode is the code every rule refusal must carry.
            QCOMPARE(refusal->code(), permissionDeniedCode);
            // On refusal the stored document is unchanged, and an absent one stays absent.
            QCOMPARE(after, before);
        }
    }

    void appReadsFollowTheHostedRules_data()
    {
        QTest::addColumn<ClientRead>("read");
        QTest::addColumn<bool>("allowed");
        // "me" is the signed-in user, "other" someone else; each has an album, a generation and
        // a push token, and "other" also a featured generation.
        const auto get = [](QStringList path) { return ClientRead{u"get"_s, std::move(path), {}, false}; };
        // Each helper fills one ClientRead; query and listenQuery set the flag that makes path a
        // collection.
        const auto listen = [](QStringList path) { return ClientRead{u"listen"_s, std::move(path), {}, false}; };
        const auto update = [](QStringList path) { return ClientRead{u"update"_s, std::move(path), {}, false}; };
        const auto query = [](QStringList path, FieldMap filters = {}) { return ClientRead{u"get"_s, std::move(path), std::move(filters), true}; };
        const auto listenQuery = [](QStringList path, FieldMap filters = {}) { return ClientRead{u"listen"_s, std::move(path), std::move(filters), true}; };
        const FieldMap mine{{u"user_id"_s, u"me"_s}};

        QTest::newRow("own album") << get({u"albums"_s, u"a-me"_s}) << true;
        // Reading an album that does not exist is allowed.
        QTest::newRow("no such album") << get({u"albums"_s, u"none"_s}) << true;
        QTest::newRow("own generation") << get({u"generations"_s, u"g-me"_s}) << true;
        QTest::newRow("a featured generation") << get({u"generations"_s, u"g-featured"_s}) << true;
        QTest::newRow("own push token") << get({u"users"_s, u"me"_s, u"push_tokens"_s, u"t-me"_s}) << true;
        QTest::newRow("a theme") << get({u"themes"_s, u"astronaut"_s}) << true;
        QTest::newRow("a collection") << get({u"collections"_s, u"c1"_s}) << true;
        QTest::newRow("listen to own album") << listen({u"albums"_s, u"a-me"_s}) << true;
        // An update reads the current document, so it is checked like a read.
        QTest::newRow("own album, in an update") << update({u"albums"_s, u"a-me"_s}) << true;
        QTest::newRow("no such album, in an update") << update({u"albums"_s, u"none"_s}) << true;
        QTest::newRow("own albums") << query({u"albums"_s}, mine) << true;
        QTest::newRow("own generations, live") << listenQuery({u"generations"_s}, mine) << true;
        // Generations of other users may be queried only through the featured filter; the same
        // query without it is refused further down.
        QTest::newRow("featured generations of a theme") << query({u"generations"_s}, {{u"theme_id"_s, u"t1"_s}, {u"featured"_s, true}}) << true;
        // A query on the caller's own token folder needs no filter.
        QTest::newRow("own push tokens") << query({u"users"_s, u"me"_s, u"push_tokens"_s}) << true;
        QTest::newRow("featured themes, live") << listenQuery({u"themes"_s}, {{u"featured"_s, true}}) << true;

        QTest::newRow("another user's album") << get({u"albums"_s, u"a-other"_s}) << false;
        QTest::newRow("another user's generation") << get({u"generations"_s, u"g-other"_s}) << false;
        QTest::newRow("another user's push token") << get({u"users"_s, u"other"_s, u"push_tokens"_s, u"t-other"_s}) << false;
        // The back end's own "_backend" collection is closed to reads of every kind.
        QTest::newRow("the catalogue's marker") << get({u"_backend"_s, u"catalogue"_s}) << false;
        QTest::newRow("listen to another user's album") << listen({u"albums"_s, u"a-other"_s}) << false;
        QTest::newRow("listen to another user's generation") << listen({u"generations"_s, u"g-other"_s}) << false;
        QTest::newRow("listen to another user's push token") << listen({u"users"_s, u"other"_s, u"push_tokens"_s, u"t-other"_s}) << false;
        QTest::newRow("another user's album, in an update") << update({u"albums"_s, u"a-other"_s}) << false;
        QTest::newRow("another user's generation, in an update") << update({u"generations"_s, u"g-other"_s}) << false;
        QTest::newRow("another user's push token, in an update") << update({u"users"_s, u"other"_s, u"push_tokens"_s, u"t-other"_s}) << false;
        QTest::newRow("the catalogue's marker, in an update") << update({u"_backend"_s, u"catalogue"_s}) << false;
        // An album query must filter on the caller's user_id; no filter, another user's id, or a
        // status filter is refused.
        QTest::newRow("every album") << query({u"albums"_s}) << false;
        QTest::newRow("another user's albums") << query({u"albums"_s}, {{u"user_id"_s, u"other"_s}}) << false;
        QTest::newRow("every album, live") << listenQuery({u"albums"_s}, {{u"status"_s, u"trained"_s}}) << false;
        QTest::newRow("generations of a theme") << query({u"generations"_s}, {{u"theme_id"_s, u"t1"_s}}) << false;
        QTest::newRow("another user's push tokens") << query({u"users"_s, u"other"_s, u"push_tokens"_s}) << false;
    }
    void appReadsFollowTheHostedRules()
    {
        QFETCH(ClientRead, read);
        QFETCH(bool, allowed);
        QTemporaryDir dir;
        Install install(dir.path());
        const QString uid = install.signIn();
        // Maps "me" to the uid and "other" to "someone-else"; any other text is kept.
        const auto who = [&](const QString &text) { return text == u"me" ? uid : text == u"other" ? u"someone-else"_s
                                                                                                  : text; };
        auto &server = install.cloud.database();
        for (const QString &user : {u"me"_s, u"other"_s}) {
            // Each user gets album "a-<user>", generation "g-<user>" and token "t-<user>".
            server.setDocument(DocumentPath({u"albums"_s, u"a-"_s + user}), storedAlbum(u"a-"_s + user, who(user), u"trained"_s));
            server.setDocument(DocumentPath({u"generations"_s, u"g-"_s + user}),
                               {{u"user_id"_s, who(user)}, {u"theme_id"_s, u"t1"_s}, {u"featured"_s, false}});
            server.setDocument(DocumentPath({u"users"_s, who(user), u"push_tokens"_s, u"t-"_s + user}),
                               {{u"user_id"_s, who(user)}, {u"device_name"_s, u"Phone"_s}});
        }
        // A featured generation owned by the other user, which the featured queries may return.
        server.setDocument(DocumentPath({u"generations"_s, u"g-featured"_s}),
                           {{u"user_id"_s, who(u"other"_s)}, {u"theme_id"_s, u"t1"_s}, {u"featured"_s, true}});
        server.setDocument(DocumentPath({u"collections"_s, u"c1"_s}), {{u"order"_s, 1}});
        addTheme(server, u"astronaut"_s, u"Astronaut"_s);

        QStringList segments;
        for (const QString &segment : read.path)
            segments.append(who(segment));
        // A query object is built for every row, but only the query rows run it; document rows
        // read DocumentPath(segments).
        Query query{CollectionPath(read.query ? segments : QStringList{u"unused"_s})};
        for (auto it = read.filters.cbegin(); it != read.filters.cend(); ++it)
            query = query.whereEqualTo(it.key(), it.value().isString() ? Value(who(it.value().toString())) : it.value());
        Database &app = install.cloud.appDatabase();

        std::optional<ServiceError> refusal;
        QList<DocumentSnapshot> seen;
        int mutations = 0;
        if (read.how == u"update") {
            // The mutation changes nothing: a read must be refused before it, not by the write rule.
            try {
                // The mutation counts its calls: an allowed update must run it once, a refused one
                // never, so the refusal has to come before it.
                app.updateDocument(DocumentPath(segments), [&](const std::optional<FieldMap> &current) {
                    ++mutations;
                    // The current document, when there is one, is recorded as if it had been read.
                    if (current)
                        seen.append(DocumentSnapshot{DocumentPath(segments), current});
                    // An empty optional comes back, as for a missing document.
                    return std::optional<FieldMap>();
                });
            } catch (const ServiceError &error) {
                refusal = error;
            }
        } else if (read.how == u"get") {
            try {
                // Document reads add only documents that exist, so an allowed read of a missing
                // album leaves seen empty.
                if (read.query)
                    seen = app.documents(query).documents;
                else if (const DocumentSnapshot doc = app.document(DocumentPath(segments)); doc.exists())
                    seen.append(doc);
            } catch (const ServiceError &error) {
                refusal = error;
            }
        } else {
            bool delivered = false;
            std::vector<Reactive::Cancellable> subscriptions;
            // A stream that ends without an error is recorded as a refusal too, and then fails the
            // domain check.
            const auto failed = [&](const std::optional<ServiceError> &error) {
                refusal = error.value_or(ServiceError(u"ended without an error"_s));
            };
            if (read.query) {
                // Each snapshot replaces what was seen, and the first one sets delivered.
                subscriptions.push_back(app.listen(query).sink(
                    [&](const QuerySnapshot &snapshot) { seen = snapshot.documents; delivered = true; }, failed));
            } else {
                // The document subscription is kept alive in the same vector until the end of the
                // test.
                subscriptions.push_back(app.listen(DocumentPath(segments)).sink([&](const DocumentSnapshot &snapshot) { seen = {snapshot}; delivered = true; }, failed));
            }
            // Waits until a snapshot or an error has arrived.
            QTRY_VERIFY(delivered || refusal);
        }
        if (allowed) {
            QVERIFY2(!refusal, qPrintable(refusal ? refusal->description() : QString()));
            // An allowed update ran its mutation exactly once; other reads have none.
            QCOMPARE(mutations, read.how == u"update" ? 1 : 0);
            // Each document seen has no string owner, belongs to the caller, or is featured.
            for (const DocumentSnapshot &doc : std::as_const(seen)) {
                const Value owner = doc.data ? doc.data->value(u"user_id"_s) : Value();
                QVERIFY2(!owner.isString() || owner == Value(uid) || doc.data->value(u"featured"_s) == Value(true),
                         qPrintable(doc.path.toString()));
            }
        } else {
            QVERIFY2(refusal, qPrintable(u"read %1 documents"_s.arg(seen.size())));
            QCOMPARE(refusal->domain(), u"database"_s);
            QCOMPARE(refusal->code(), permissionDeniedCode);
            // A refused read delivered no documents before its error.
            QVERIFY(seen.isEmpty());
            QCOMPARE(mutations, 0);
        }
    }

    void appFileReadsFollowTheHostedRules()
    {
        QTemporaryDir dir;
        // The catalogue is seeded so a theme's sample image exists to be read.
        Install install(dir.path(), options(0ms, true));
        const QString uid = install.signIn();
        QVERIFY(install.albumWithPhotos(uid, u"a1"_s, u"new"_s, {Qt::red}));
        const QString own = u"users/%1/albums/a1/images/P1.jpeg"_s.arg(uid);
        const QString theirs = u"users/someone-else/albums/a2/images/P1.jpeg"_s;
        // Written directly with writeObjectNow, so the other user's photo is stored without the
        // upload checks.
        install.cloud.storage().writeObjectNow(theirs, photoJpeg(Qt::blue), {});
        // The sample is read only after seeding has finished.
        QTRY_VERIFY(install.cloud.backend().isReady());
        const QString sample = u"catalogue/themes/%1/sample-1.jpeg"_s.arg(Catalogue::themes().first().id);
        // Own photo and catalogue sample must be readable; the other user's photo must not be.
        for (const auto &[path, allowed] : {std::pair{own, true}, std::pair{sample, true}, std::pair{theirs, false}}) {
            TaskOutcome<QByteArray> bytes;
            // Reads at most 1 << 20 bytes, 1 MB; each path is also asked for its metadata.
            capture(install.cloud.storage().getData(path, 1 << 20), &bytes);
            TaskOutcome<StorageMetadata> metadata;
            capture(install.cloud.storage().metadata(path), &metadata);
            QTRY_VERIFY(bytes.done && metadata.done);
            if (allowed) {
                QVERIFY2(!bytes.error && !metadata.error, qPrintable(path));
                QVERIFY(!bytes.value->isEmpty());
            } else {
                QVERIFY2(bytes.error && metadata.error, qPrintable(path));
                // Both the bytes and the metadata are refused with Unauthorized.
                QCOMPARE(failureAs<ServiceError>(bytes)->code(), int(StorageErrorCode::Unauthorized));
                QCOMPARE(failureAs<ServiceError>(metadata)->code(), int(StorageErrorCode::Unauthorized));
            }
        }
    }

    void trainingQuotaCountsTrainingsNotTheAppsDates()
    {
        QTemporaryDir dir;
        Install install(dir.path());
        const QString uid = install.signIn();
        // Albums the app back-dates by eight days still count once they are trained.
        const Timestamp eightDaysAgo{Timestamp::now().seconds - 8 * 24 * 3600, 0};
        // Written through the app database, so the back-dated creation must pass the client rules.
        for (const QString &id : {u"a1"_s, u"a2"_s, u"a3"_s}) {
            TaskOutcome<void> saved;
            capture(install.cloud.appDatabase().writeDocument(
                        DocumentPath({u"albums"_s, id}), withField(albumFields(id, uid, u"new"_s), u"created_at"_s, eightDaysAgo)),
                    &saved);
            QTRY_VERIFY(saved.done);
            QVERIFY2(!saved.error, qPrintable(saved.error.value_or(QString())));
            QVERIFY(install.addPhoto(uid, id, u"P1"_s));
        }
        // The first two trainings in the week are accepted.
        for (const QString &id : {u"a1"_s, u"a2"_s}) {
            const auto trained = install.call(u"TrainAlbum"_s, {{u"albumId"_s, id}, {u"albumClass"_s, u"human"_s}});
            QVERIFY2(!trained.error, qPrintable(trained.error.value_or(QString())));
        }
        // The third is refused although each album's created_at is eight days old (691,200
        // seconds), so the quota counts trainings started this week.
        const auto third = install.call(u"TrainAlbum"_s, {{u"albumId"_s, u"a3"_s}, {u"albumClass"_s, u"human"_s}});
        QVERIFY2(third.error, "a third training in a week was accepted");
        QCOMPARE(failureAs<ServiceError>(third)->code(), int(FunctionsErrorCode::ResourceExhausted));
        // A refused training leaves the album "new".
        QCOMPARE(install.document(u"albums"_s, u"a3"_s).value(u"status"_s), Value(u"new"_s));
    }

    void refusesHostileIds_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("id");
        const QString train = u"TrainAlbum"_s;
        const QString generate = u"GenerateImagesFromAlbum"_s;
        // Each row puts one bad value in an otherwise valid payload: climbing "..", a slash, an
        // embedded NUL, 2048 characters, or a lone surrogate.
        QTest::newRow("train: climbing id") << train << u"albumId"_s << u".."_s;
        QTest::newRow("train: id with a slash") << train << u"albumId"_s << u"a/b"_s;
        QTest::newRow("train: id with NUL") << train << u"albumId"_s << (u"a"_s + QChar(0) + u"b"_s);
        QTest::newRow("train: 2 KB id") << train << u"albumId"_s << QString(2048, u'x');
        // 0xD800 alone, with no low surrogate after it.
        QTest::newRow("train: lone surrogate") << train << u"albumId"_s << QString(QChar(0xD800));
        QTest::newRow("generate: climbing album id") << generate << u"albumId"_s << u".."_s;
        QTest::newRow("generate: album id with a slash") << generate << u"albumId"_s << u"a/b"_s;
        QTest::newRow("generate: theme id with NUL") << generate << u"themeId"_s << (u"t"_s + QChar(0));
        QTest::newRow("generate: 2 KB theme id") << generate << u"themeId"_s << QString(2048, u't');
        // 0xDC00 after "t", a low surrogate with no high one before it.
        QTest::newRow("generate: theme id, lone surrogate") << generate << u"themeId"_s << (u"t"_s + QChar(0xDC00));
    }
    void refusesHostileIds()
    {
        QFETCH(QString, function);
        QFETCH(QString, key);
        QFETCH(QString, id);
        QTemporaryDir dir;
        Install install(dir.path());
        install.signIn();
        // Valid ids everywhere, so only the row's key can cause the refusal.
        FieldMap payload{{u"albumId"_s, u"a1"_s}, {u"albumClass"_s, u"human"_s}, {u"themeId"_s, u"astronaut"_s}};
        payload.insert(key, id);
        const auto outcome = install.call(function, payload);
        QVERIFY(outcome.done);
        const auto error = failureAs<ServiceError>(outcome);
        QVERIFY2(error, "the call was accepted");
        QCOMPARE(error->code(), int(FunctionsErrorCode::InvalidArgument));
        // The description names the key in quotes, such as "\"albumId\" is not a valid id: …",
        // followed by the reason.
        QVERIFY2(error->description().startsWith(u"\"%1\" is not a valid id: "_s.arg(key)), qPrintable(error->description()));
    }

    void aDamagedJobDoesNotHoldUpTheOthers()
    {
        QTemporaryDir dir;
        QString uid;
        QString generationId;
        {
            // An hour's delay keeps the good jobs pending until the restart.
            Install install(dir.path(), options(1h));
            uid = install.signIn();
            auto &db = install.cloud.database();
            db.setDocument(DocumentPath({u"albums"_s, u"a1"_s}), albumFields(u"a1"_s, uid, u"new"_s));
            // Trained long ago, so neither counts against this week's trainings.
            db.setDocument(DocumentPath({u"albums"_s, u"a2"_s}), storedAlbum(u"a2"_s, uid, u"trained"_s));
            // A pending album whose training started long ago, resumed at the next start like any
            // pending job.
            db.setDocument(DocumentPath({u"albums"_s, u"broken"_s}),
                           withField(storedAlbum(u"broken"_s, uid, u"pending"_s), u"training_started_at"_s, Timestamp{1'700'000'100, 0}));
            // A pending generation with no other fields.
            db.setDocument(DocumentPath({u"generations"_s, u"broken"_s}), {{u"status"_s, u"pending"_s}});
            addTheme(db, u"winter"_s, u"Winter Wonderland"_s);
            QVERIFY(install.addPhoto(uid, u"a1"_s, u"P1"_s));
            QVERIFY(install.addPhoto(uid, u"a2"_s, u"P1"_s));
            QVERIFY(!install.call(u"TrainAlbum"_s, {{u"albumId"_s, u"a1"_s}, {u"albumClass"_s, u"human"_s}}).error);
            const auto reply = install.call(u"GenerateImagesFromAlbum"_s, {{u"albumId"_s, u"a2"_s}, {u"themeId"_s, u"winter"_s}});
            QVERIFY(!reply.error);
            generationId = reply.value->toMap().value(u"data"_s).toMap().value(u"generation_id"_s).toString();
        }
        // Both "broken" documents become unreadable while the app is closed.
        sqlite3 *raw = nullptr;
        // The first install has been closed, so the file is opened directly with SQLite while no
        // back end holds it.
        QCOMPARE(sqlite3_open(QFile::encodeName(dir.filePath(u"database.sqlite"_s)).constData(), &raw), SQLITE_OK);
        // Overwrites the stored data of every row whose id is "broken", the album and the
        // generation alike.
        QCOMPARE(sqlite3_exec(raw, "UPDATE documents SET data = x'0107' WHERE id = 'broken'", nullptr, nullptr, nullptr), SQLITE_OK);
        // Exactly two rows changed, so both broken documents were hit.
        QCOMPARE(sqlite3_changes(raw), 2);
        sqlite3_close(raw);

        Install relaunched(dir.path());
        QSignalSpy ended(&relaunched.cloud.backend(), &LocalBackend::jobEnded);
        // The two healthy jobs still end after the restart, within 20 s.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000);
        QCOMPARE(relaunched.document(u"albums"_s, u"a1"_s).value(u"status"_s), Value(u"trained"_s));
        QCOMPARE(relaunched.document(u"generations"_s, generationId).value(u"status"_s), Value(u"success"_s));
    }

    void generationHoldsOnePhotoAtATimeAtTheOutputsScale()
    {
        // Eight photos of 4096 x 4096 take 64 MB each at full size: held together, 512 MB.
        QImage large(4096, 4096, QImage::Format_RGB32);
        // A gradient fills the image so the JPEG is not tiny: x / 16 runs from 0 to 255 across
        // 4096 pixels.
        for (int y = 0; y < large.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(large.scanLine(y));
            for (int x = 0; x < large.width(); ++x)
                line[x] = qRgb(x / 16, y / 16, 128);
        }
        // Encoded once at quality 60; the same bytes are uploaded eight times.
        const QByteArray jpeg = encoded(large, "JPEG", 60);
        // The source image is freed before the back end runs, so it is not part of the
        // measurement.
        large = QImage();
        QTemporaryDir dir;
        Install install(dir.path());
        const QString uid = install.signIn();
        addTheme(install.cloud.database(), u"astronaut"_s, u"Astronaut"_s);
        install.cloud.database().setDocument(DocumentPath({u"albums"_s, u"a1"_s}), albumFields(u"a1"_s, uid, u"trained"_s));
        // Photos P0 to P7 fill the album with its eight photos.
        for (int i = 0; i < 8; ++i)
            QVERIFY(install.addPhotoBytes(uid, u"a1"_s, u"P%1"_s.arg(i), jpeg));
        // The peak is reset to the current size first; where that or the peak value is
        // unavailable, the test is skipped.
        if (!resetPeakMemory() || statusKb("VmHWM") < 0)
            QSKIP("this system does not report the peak resident size");
        // The resident size just before the call is the baseline for the rise.
        const qint64 before = statusKb("VmRSS");

        QSignalSpy ended(&install.cloud.backend(), &LocalBackend::jobEnded);
        const auto reply = install.call(u"GenerateImagesFromAlbum"_s, {{u"albumId"_s, u"a1"_s}, {u"themeId"_s, u"astronaut"_s}});
        QVERIFY2(!reply.error, qPrintable(reply.error.value_or(QString())));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        // The third argument of jobEnded is the job's outcome, here "success".
        QCOMPARE(ended.first().at(2).toString(), u"success"_s);
        // Both values are in KB; the peak taken during the job minus the baseline gives the rise.
        const qint64 rise = statusKb("VmHWM") - before;
        qInfo("peak rise during the generation: %lld MB", rise / 1024);
        // The bound is 160 MB, 163,840 KB, far below the 512 MB that eight full-size photos would
        // take together.
        QVERIFY2(rise < 160 * 1024, qPrintable(u"the generation took %1 MB more at its peak"_s.arg(rise / 1024)));
    }

    void albumsHoldAtMostEightPhotos()
    {
        QTemporaryDir dir;
        Install install(dir.path());
        const QString uid = install.signIn();
        addTheme(install.cloud.database(), u"astronaut"_s, u"Astronaut"_s);
        // Eight photos fill the album.
        QVERIFY(install.albumWithPhotos(uid, u"a1"_s, u"new"_s, QList<QColor>(8, Qt::red)));
        QSignalSpy added(&install.cloud.backend(), &LocalBackend::albumImageAdded);
        // The ninth photo's upload is refused before it is stored; one the album lists already
        // may be stored again.
        const QString ninth = u"users/%1/albums/a1/images/P9.jpeg"_s.arg(uid);
        // The ninth photo and a re-upload of P1 start together.
        TaskOutcome<StorageMetadata> put;
        capture(install.cloud.storage().putData(ninth, photoJpeg(Qt::red), {}), &put);
        TaskOutcome<StorageMetadata> again;
        capture(install.cloud.storage().putData(u"users/%1/albums/a1/images/P1.jpeg"_s.arg(uid), photoJpeg(Qt::blue), {}),
                &again);
        QTRY_VERIFY(put.done && again.done);
        QVERIFY2(put.error, "the ninth photo was stored");
        QCOMPARE(failureAs<ServiceError>(put)->domain(), u"storage"_s);
        QCOMPARE(failureAs<ServiceError>(put)->code(), int(StorageErrorCode::QuotaExceeded));
        // The refusal's text names the limit of eight photos.
        QVERIFY(failureAs<ServiceError>(put)->description().contains(u"8 photos"_s));
        // The ninth file is not on disk.
        QVERIFY(!QFile::exists(install.cloud.storage().filePath(ninth)));
        // Storing P1 again, a photo the album lists already, is accepted.
        QVERIFY2(!again.error, qPrintable(again.error.value_or(QString())));
        // The back end does one piece of work at a time, so a call answered now comes after the
        // photos were handled.
        QCOMPARE(failureAs<ServiceError>(install.call(u"TrainAlbum"_s, {{u"albumId"_s, u"none"_s}, {u"albumClass"_s, u"human"_s}}))->code(),
                 int(FunctionsErrorCode::NotFound));
        // Neither upload led to a new listing: the ninth was refused, and P1 was listed already.
        QVERIFY(added.isEmpty());
        QCOMPARE(install.document(u"albums"_s, u"a1"_s).value(u"image_urls"_s).toArray().size(), 8);

        // An album that holds more (written before the cap) is refused by both callables.
        FieldMap crowded = install.document(u"albums"_s, u"a1"_s);
        // A ninth URL is appended through the server database, past the upload check.
        ValueArray urls = crowded.value(u"image_urls"_s).toArray();
        urls.append(install.cloud.storage().fileUrl(u"users/%1/albums/a1/images/P9.jpeg"_s.arg(uid)).toString());
        crowded.insert(u"image_urls"_s, urls);
        install.cloud.database().setDocument(DocumentPath({u"albums"_s, u"a1"_s}), crowded);
        const auto training = install.call(u"TrainAlbum"_s, {{u"albumId"_s, u"a1"_s}, {u"albumClass"_s, u"human"_s}});
        QVERIFY2(training.error, "an album of nine photos was trained");
        // Training refuses an album of nine photos as a failed precondition.
        QCOMPARE(failureAs<ServiceError>(training)->code(), int(FunctionsErrorCode::FailedPrecondition));
        // Marked trained so generation reaches the photo count rather than failing on the training
        // state.
        install.cloud.database().setDocument(DocumentPath({u"albums"_s, u"a1"_s}), withField(crowded, u"status"_s, u"trained"_s));
        const auto generation = install.call(u"GenerateImagesFromAlbum"_s, {{u"albumId"_s, u"a1"_s}, {u"themeId"_s, u"astronaut"_s}});
        QVERIFY2(generation.error, "an album of nine photos was rendered");
        QCOMPARE(failureAs<ServiceError>(generation)->code(), int(FunctionsErrorCode::FailedPrecondition));
    }

    void uploadsSideBySideLeaveOnlyTheAlbumsEightInStorage()
    {
        QTemporaryDir dir;
        Install install(dir.path());
        const QString uid = install.signIn();
        install.cloud.database().setDocument(DocumentPath({u"albums"_s, u"a1"_s}), albumFields(u"a1"_s, uid, u"new"_s));
        // Twelve at once: each may pass the check before any is listed; those beyond the eight are
        // refused or removed again, never kept.
        std::vector<TaskOutcome<StorageMetadata>> puts(12);
        // The first arg fills %1 with the uid and the second fills %2 with 0 to 11, giving P0 to
        // P11.
        for (int i = 0; i < 12; ++i)
            capture(install.cloud.storage().putData(u"users/%1/albums/a1/images/P%2.jpeg"_s.arg(uid).arg(i), photoJpeg(Qt::red), {}),
                    &puts[i]);
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(puts.cbegin(), puts.cend(), [](const auto &p) { return p.done; }), 20000);
        // Some uploads may be reported stored and then removed again, so only the code of the
        // failures is checked.
        for (const auto &p : puts) {
            if (p.error)
                QCOMPARE(failureAs<ServiceError>(p)->code(), int(StorageErrorCode::QuotaExceeded));
        }
        // Answered only after the back end has finished with the twelve uploads.
        QCOMPARE(failureAs<ServiceError>(install.call(u"TrainAlbum"_s, {{u"albumId"_s, u"none"_s}, {u"albumClass"_s, u"human"_s}}))->code(),
                 int(FunctionsErrorCode::NotFound));

        QStringList listed;
        for (const Value &url : install.document(u"albums"_s, u"a1"_s).value(u"image_urls"_s).toArray())
            listed.append(QUrl(url.toString()).toLocalFile());
        // The album lists exactly eight photos.
        QCOMPARE(listed.size(), 8);
        QStringList stored;
        // The images folder is taken from P0's file path; the file need not exist for its folder
        // to be found.
        const QDir images(QFileInfo(install.cloud.storage().filePath(u"users/%1/albums/a1/images/P0.jpeg"_s.arg(uid))).path());
        for (const QString &name : images.entryList(QDir::Files))
            stored.append(images.filePath(name));
        listed.sort();
        stored.sort();
        // After sorting both lists, every file on disk is listed and every listed file is on disk.
        QCOMPARE(stored, listed);
    }

    void pendingGenerationWithAnUnreadableAlbumOrThemeEndsAsFailed_data()
    {
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("id");
        QTest::newRow("album") << u"albums"_s << u"a1"_s;
        QTest::newRow("theme") << u"themes"_s << u"winter"_s;
    }
    void pendingGenerationWithAnUnreadableAlbumOrThemeEndsAsFailed()
    {
        QFETCH(QString, collection);
        QFETCH(QString, id);
        QTemporaryDir dir;
        QString generationId;
        {
            // An hour's delay leaves the generation pending when this install closes.
            Install install(dir.path(), options(1h));
            const QString uid = install.signIn();
            addTheme(install.cloud.database(), u"winter"_s, u"Winter Wonderland"_s);
            QVERIFY(install.albumWithPhotos(uid, u"a1"_s, u"trained"_s, {Qt::red}));
            const auto reply = install.call(u"GenerateImagesFromAlbum"_s, {{u"albumId"_s, u"a1"_s}, {u"themeId"_s, u"winter"_s}});
            QVERIFY(!reply.error);
            generationId = reply.value->toMap().value(u"data"_s).toMap().value(u"generation_id"_s).toString();
        }
        sqlite3 *raw = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(dir.filePath(u"database.sqlite"_s)).constData(), &raw), SQLITE_OK);
        // Built from the row's collection and id; exactly one document's data is overwritten.
        const QByteArray sql = "UPDATE documents SET data = x'0107' WHERE collection = '" + collection.toUtf8()
            + "' AND id = '" + id.toUtf8() + "'";
        QCOMPARE(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_changes(raw), 1);
        sqlite3_close(raw);

        Install relaunched(dir.path());
        QSignalSpy ended(&relaunched.cloud.backend(), &LocalBackend::jobEnded);
        // Only the generation was pending, so a single jobEnded is awaited, within 10 s.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10000);
        // The second argument of jobEnded is the job's id.
        QCOMPARE(ended.first().at(1).toString(), generationId);
        QCOMPARE(relaunched.document(u"generations"_s, generationId).value(u"status"_s), Value(u"failed"_s));
        // The failure is pushed as the most recent notification.
        QCOMPARE(relaunched.push.sent.last().category, u"GENERATION_FAILED"_s);
    }

    void quotasHoldAcrossConnections_data()
    {
        QTest::addColumn<QString>("function");
        QTest::newRow("training") << u"TrainAlbum"_s;
        QTest::newRow("generation") << u"GenerateImagesFromAlbum"_s;
    }
    void quotasHoldAcrossConnections()
    {
        // Four installs on one folder stand for four processes: each back end has its own worker
        // and its own connections to the one database file. All calls start at once.
        QFETCH(QString, function);
        // Training needs one album per call, since an album cannot be trained twice; generation
        // reuses one trained album.
        const bool training = function == u"TrainAlbum";
        QTemporaryDir dir;
        std::vector<std::unique_ptr<Install>> installs;
        installs.push_back(std::make_unique<Install>(dir.path(), options(1h)));
        const QString uid = installs.front()->signIn();
        addTheme(installs.front()->cloud.database(), u"winter"_s, u"Winter Wonderland"_s);
        QStringList albums;
        // Twenty new albums with one photo each, or one trained album.
        for (int i = 0; i < (training ? 20 : 1); ++i) {
            const QString album = u"a%1"_s.arg(i);
            QVERIFY(installs.front()->albumWithPhotos(uid, album, training ? u"new"_s : u"trained"_s, {Qt::red}));
            albums.append(album);
        }
        // Three more installs open the folder only after the albums and theme are written.
        for (int i = 1; i < 4; ++i)
            installs.push_back(std::make_unique<Install>(dir.path(), options(1h)));
        QList<TaskOutcome<Value>> outcomes(20);
        for (int i = 0; i < 20; ++i) {
            const FieldMap payload = training
                ? FieldMap{{u"albumId"_s, albums.at(i)}, {u"albumClass"_s, u"human"_s}}
                : FieldMap{{u"albumId"_s, albums.first()}, {u"themeId"_s, u"winter"_s}};
            // i % 4 spreads the twenty calls over the four installs, five each, and none waits for
            // another.
            capture(installs.at(i % 4)->cloud.functions().call(function, Value(payload), 30s), &outcomes[i]);
        }
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(outcomes.cbegin(), outcomes.cend(), [](const auto &o) { return o.done; }), 30000);
        // Counts the calls that were answered without an error.
        const auto accepted = std::count_if(outcomes.cbegin(), outcomes.cend(), [](const auto &o) { return !o.error; });
        const QString collection = training ? u"albums"_s : u"generations"_s;
        // With an hour's delay no accepted job can have ended, so the pending documents are
        // exactly the accepted jobs.
        const auto counted = installs.front()->cloud.database().documents(
                                                                   Query(collection).whereEqualTo(u"status"_s, u"pending"_s))
                                 .documents.size();
        // Two accepted and two pending: the weekly limit of 2 holds across all four back ends.
        QCOMPARE(accepted, 2);
        QCOMPARE(counted, 2);
        // All four back ends are closed here, before the test function returns.
        installs.clear();
    }

    void generationFailsCleanlyForABadPhoto_data()
    {
        QTest::addColumn<QByteArray>("photo");
        // A BMP header that announces 10,900 x 10,900 pixels and holds none of them.
        QByteArray bmp(70, '\0');
        // The buffer holds nothing beyond its header, so a reader that trusts the size finds no
        // pixels.
        bmp[0] = 'B';
        bmp[1] = 'M';
        qToLittleEndian<quint32>(70, bmp.data() + 2);
        qToLittleEndian<quint32>(54, bmp.data() + 10);
        qToLittleEndian<quint32>(40, bmp.data() + 14);
        // Width and height of 10,900 announce 118,810,000 pixels.
        qToLittleEndian<qint32>(10'900, bmp.data() + 18);
        qToLittleEndian<qint32>(10'900, bmp.data() + 22);
        qToLittleEndian<quint16>(1, bmp.data() + 26);
        qToLittleEndian<quint16>(24, bmp.data() + 28);
        QTest::newRow("70-byte BMP of 10,900 x 10,900") << bmp;
        // 5000 pixels wide, far wider than the 1024-pixel outputs.
        QImage wide(5000, 20, QImage::Format_RGB32);
        wide.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        wide.save(&buffer, "PNG");
        QTest::newRow("far larger than the output") << png;
        QTest::newRow("not an image") << QByteArray("just text");
        // Half of a valid JPEG, cut off mid-stream.
        const QByteArray jpeg = photoJpeg(Qt::blue);
        QTest::newRow("cut-off JPEG") << jpeg.left(jpeg.size() / 2);
    }
    void generationFailsCleanlyForABadPhoto()
    {
        QFETCH(QByteArray, photo);
        QTemporaryDir dir;
        Install install(dir.path(), options(300ms));
        const QString uid = install.signIn();
        addTheme(install.cloud.database(), u"astronaut"_s, u"Astronaut"_s);
        QVERIFY(install.albumWithPhotos(uid, u"a1"_s, u"trained"_s, {Qt::red}));
        QSignalSpy added(&install.cloud.backend(), &LocalBackend::albumImageAdded);
        TaskOutcome<StorageMetadata> put;
        // Uploaded as "bad.jpeg" whatever the bytes are.
        capture(install.cloud.storage().putData(u"users/%1/albums/a1/images/bad.jpeg"_s.arg(uid), photo, {}), &put);
        // Waits until the upload is done and the album lists it, so the generation reads it beside
        // P1.
        QTRY_VERIFY(put.done && !added.isEmpty());

        QSignalSpy ended(&install.cloud.backend(), &LocalBackend::jobEnded);
        // The call itself is accepted; the bad photo fails only the job.
        const auto reply = install.call(u"GenerateImagesFromAlbum"_s, {{u"albumId"_s, u"a1"_s}, {u"themeId"_s, u"astronaut"_s}});
        QVERIFY2(!reply.error, qPrintable(reply.error.value_or(QString())));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10000);
        const QString id = reply.value->toMap().value(u"data"_s).toMap().value(u"generation_id"_s).toString();
        // The generation ends as failed.
        QCOMPARE(install.document(u"generations"_s, id).value(u"status"_s), Value(u"failed"_s));
        // No output list is written for a failed generation.
        QVERIFY(!install.document(u"generations"_s, id).contains(u"output_image_urls"_s));
        QCOMPARE(install.push.sent.last().category, u"GENERATION_FAILED"_s);
    }

    void operatorSettingsOverrideTheDelays()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(u"backend_settings.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The generation delay is negative on purpose.
        file.write(R"({"training_delay_ms": 1500, "generation_delay_ms": -3, "images_per_generation": 2})");
        file.close();
        // The settings file is laid over a base whose delays are 10 ms.
        const BackendOptions o = BackendOptions::withSettingsFile(options(10ms), file.fileName());
        // A valid value from the file replaces the base.
        QCOMPARE(o.trainingDelay, 1500ms);
        // The negative delay is not taken, so the base's 10 ms stays.
        QCOMPARE(o.generationDelay, 10ms);
        QCOMPARE(o.imagesPerGeneration, 2);
        // A missing file leaves the base options unchanged.
        QCOMPARE(BackendOptions::withSettingsFile(options(10ms), dir.filePath(u"missing.json"_s)).trainingDelay, 10ms);
    }
};

QTEST_MAIN(LocalBackendTest)
#include "LocalBackendTest.moc"
