/*
 * Tests the Firestore service against a fake database that wraps an in-memory store. Before each
 * test a fresh logger, database and service are built, and afterwards the service is torn down
 * before its database. Helpers build the field maps that the service decodes for themes,
 * collections and generations, and put writes them straight into the store instead of going
 * through the service. The tests cover live publishers, one-shot reads, album and push-token
 * writes, injected read, write and listener failures, cancelling from inside a callback, and ids
 * that are refused.
 */
#include "Core/Flavour/Flavour.h"
#include "Core/Services/FirestoreService.h"
#include "Orbanix/Logger.h"
#include "Orbanix/Utilities.h"
#include "tests/Support/FakeDatabase.h"
#include "Platform/Telemetry/CrashReporter.h"
#include "tests/Support/TaskOutcome.h"

#include "tests/Support/RecordingTelemetry.h"
#include "tests/Support/StdoutCapture.h"

#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Cloud;

namespace {

// Builds a fully decodable theme document; tests remove or retype a field to make it fail
// decoding.
FieldMap themeFields(const QString &id, bool featured, bool disabled, const QString &collection = u"c1"_s)
{
    return {{u"created_at"_s, Timestamp{1, 0}}, {u"id"_s, id}, {u"description"_s, u"d"_s}, {u"collection"_s, collection}, {u"disabled"_s, disabled}, {u"featured"_s, featured}, {u"name"_s, u"Theme "_s + id}, {u"order"_s, qint64(1)}};
}

FieldMap collectionFields(const QString &id, qint64 order, bool disabled = false)
{
    // created_at is null here and the collections still decode, so a missing creation time is
    // accepted for collections.
    return {{u"created_at"_s, nullptr}, {u"id"_s, id}, {u"name"_s, id}, {u"disabled"_s, disabled}, {u"order"_s, order}};
}

// featured is written only when given, so a generation can have the field absent, true or false.
FieldMap generationFields(const QString &id, const QString &user, qint64 seconds, std::optional<bool> featured = {},
                          const QString &theme = u"t1"_s)
{
    FieldMap f{{u"album_id"_s, u"a1"_s}, {u"created_at"_s, Timestamp{seconds, 0}}, {u"id"_s, id}, {u"status"_s, u"success"_s}, {u"theme_id"_s, theme}, {u"theme_name"_s, u"T"_s}, {u"user_id"_s, user}};
    if (featured)
        f.insert(u"featured"_s, *featured);
    return f;
}

// Keeps list order, so comparisons check order as well as membership.
template<typename R>
QStringList idsOf(const QList<R> &records)
{
    QStringList out;
    for (const auto &r : records)
        out.append(r.id);
    return out;
}

} // namespace

class FirestoreServiceTest : public QObject
{
    Q_OBJECT

private:
    // Declared first so it outlives the logger that is built on it.
    RecordingCrashReporter m_reporter;
    std::unique_ptr<Logger> m_logger;
    std::unique_ptr<FakeDatabase> m_db;
    std::unique_ptr<FirestoreService> m_service;

    // Writes into the inner store directly, without going through the service under test.
    void put(const QString &collection, const QString &id, const FieldMap &fields)
    {
        m_db->inner().setDocument(CollectionPath(collection).document(id), fields);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_logger = std::make_unique<Logger>(m_reporter);
        m_db = std::make_unique<FakeDatabase>();
        m_service = std::make_unique<FirestoreService>(*m_db, *m_logger);
    }
    void cleanup()
    {
        // The service goes first because it was built on the database.
        m_service.reset();
        m_db.reset();
        // Resets the main bundle so that the bundle id set in albumDocumentIsExact does not leak
        // into later tests.
        Bundle::setMain(Bundle());
    }

    void featuredThemesDropDisabledAndShuffle();
    void undecodableDocumentIsPrintedAndSkipped();
    void collectionsSortStablyAndDropDisabled();
    void collectionsTakeTheLowestOrders();
    void emptyCollectionsGiveEmptyList();
    void generationListenerEmitsAbsentThenRecord();
    void generationsAreCutAtTheNewest300();
    void featuredGenerationsAreLimited();
    void themesOfUnknownCollectionIsEmpty();
    void oneShotReadFailureThrows();
    void newAlbumShowsAtTopAtOnce();
    void albumDocumentIsExact_data();
    void albumDocumentIsExact();
    void pushTokenRecordIsStored();
    void pushTokenWithoutIdWritesNothing();
    void rejectedWriteFails();
    void listenerErrorEndsPublisher();
    void cancelInsideCallback();
    void badIdsAreRefused();
};

void FirestoreServiceTest::featuredThemesDropDisabledAndShuffle()
{
    QStringList enabled;
    for (int i = 0; i < 100; ++i) {
        // Zero-padded ids t000..t099 make the string sort used below match numeric order.
        const QString id = u"t%1"_s.arg(i, 3, 10, QChar(u'0'));
        // i = 7, 40 and 73 satisfy the test.
        const bool disabled = i % 33 == 7; // 3 of them
        put(u"themes"_s, id, themeFields(id, true, disabled));
        if (!disabled)
            enabled.append(id);
    }
    // Enabled but not featured, so it must never appear in the feed.
    put(u"themes"_s, u"plain"_s, themeFields(u"plain"_s, false, false));

    QList<QStringList> orders;
    for (int round = 0; round < 3; ++round) {
        // Each round subscribes afresh and must see the same 97 enabled themes.
        Reactive::Recorder feed(m_service->featuredThemesPublisher());
        QTRY_COMPARE(feed.values.size(), size_t(1));
        QStringList got = idsOf(feed.values.front());
        orders.append(got);
        got.sort();
        QCOMPARE(got, enabled);
    }
    // At least one of the three orders differs, so the shuffle happens per subscription.
    QVERIFY(orders.at(0) != orders.at(1) || orders.at(1) != orders.at(2));
    QVERIFY(orders.at(0) != enabled); // 1 in 97! to be sorted by chance
}

void FirestoreServiceTest::undecodableDocumentIsPrintedAndSkipped()
{
    put(u"themes"_s, u"good"_s, themeFields(u"good"_s, true, false));
    FieldMap bad = themeFields(u"bad"_s, true, false);
    // A required field is missing.
    bad.remove(u"description"_s);
    put(u"themes"_s, u"bad"_s, bad);
    FieldMap wrongType = themeFields(u"zz"_s, true, false);
    // order holds 2.5 where an integer is expected.
    wrongType.insert(u"order"_s, 2.5);
    put(u"themes"_s, u"zz"_s, wrongType);

    StdoutCapture out;
    Reactive::Recorder feed(m_service->featuredThemesPublisher());
    QTRY_COMPARE(feed.values.size(), size_t(1));
    const QString printed = out.text();
    QCOMPARE(idsOf(feed.values.front()), QStringList{u"good"_s});
    // One printed line per skipped document, starting with its id and naming the bad field: bad
    // first, then zz.
    const QStringList lines = printed.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).startsWith(u"bad "_s) && lines.at(0).contains(u"description"_s), qPrintable(printed));
    QVERIFY2(lines.at(1).startsWith(u"zz "_s) && lines.at(1).contains(u"order"_s), qPrintable(printed));
    QVERIFY(printed.endsWith(u'\n'));
    // Decoding failures are printed but raise no alert on the logger.
    QCOMPARE(m_logger->alertError().has_value(), false);
}

void FirestoreServiceTest::collectionsSortStablyAndDropDisabled()
{
    put(u"collections"_s, u"C"_s, collectionFields(u"C"_s, 2));
    put(u"collections"_s, u"A"_s, collectionFields(u"A"_s, 1));
    put(u"collections"_s, u"B"_s, collectionFields(u"B"_s, 1));
    put(u"collections"_s, u"D"_s, collectionFields(u"D"_s, 0, true));
    Reactive::Recorder feed(m_service->collectionsPublisher());
    QTRY_COMPARE(feed.values.size(), size_t(1));
    // A and B share order 1 and keep their id order, C with order 2 comes after them, and disabled
    // D is dropped despite having the lowest order.
    QCOMPARE(idsOf(feed.values.front()), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
}

void FirestoreServiceTest::collectionsTakeTheLowestOrders()
{
    // 25 collections whose ids run against their order: the first 20 ids hold the highest orders.
    QStringList expected;
    for (int i = 0; i < 25; ++i) {
        const QString id = u"c%1"_s.arg(i, 2, 10, QChar(u'0'));
        // Id cNN gets order 100 - NN, so c00 has 100 and c24 has 76.
        put(u"collections"_s, id, collectionFields(id, 100 - i));
        // c05..c24 hold orders 95 down to 76, the 20 lowest; prepending lists c24 first, so the
        // list ascends by order.
        if (i >= 5)
            expected.prepend(id);
    }
    Reactive::Recorder feed(m_service->collectionsPublisher());
    QTRY_COMPARE(feed.values.size(), size_t(1));
    QCOMPARE(idsOf(feed.values.front()), expected);
}

void FirestoreServiceTest::emptyCollectionsGiveEmptyList()
{
    Reactive::Recorder feed(m_service->collectionsPublisher());
    QTRY_COMPARE(feed.values.size(), size_t(1));
    QVERIFY(feed.values.front().isEmpty());
    // An empty result arrives as a value and does not end the publisher.
    QVERIFY(!feed.completion);
}

void FirestoreServiceTest::generationListenerEmitsAbsentThenRecord()
{
    StdoutCapture out;
    Reactive::Recorder feed(m_service->generationPublisher(u"g1"_s));
    QTRY_COMPARE(feed.values.size(), size_t(1));
    QVERIFY(!feed.values.at(0));
    // A missing document is printed as well, starting with its id.
    QVERIFY(out.text().startsWith(u"g1 "_s));

    put(u"generations"_s, u"g1"_s, generationFields(u"g1"_s, u"u1"_s, 5));
    QTRY_COMPARE(feed.values.size(), size_t(2));
    QVERIFY(feed.values.at(1));
    QVERIFY(feed.values.at(1)->status == Generation::Status::Success);

    FieldMap broken = generationFields(u"g1"_s, u"u1"_s, 5);
    // A capitalised status does not decode; the publisher then emits an absent value rather than
    // ending.
    broken.insert(u"status"_s, u"Success"_s);
    put(u"generations"_s, u"g1"_s, broken);
    QTRY_COMPARE(feed.values.size(), size_t(3));
    QVERIFY(!feed.values.at(2));
    QVERIFY(!feed.completion);
}

void FirestoreServiceTest::generationsAreCutAtTheNewest300()
{
    // 301 generations for u1 with seconds 1000..1300, plus 50 newer ones belonging to u2.
    for (int i = 0; i < 301; ++i)
        put(u"generations"_s, u"g%1"_s.arg(i), generationFields(u"g%1"_s.arg(i), u"u1"_s, 1000 + i));
    for (int i = 0; i < 50; ++i)
        put(u"generations"_s, u"o%1"_s.arg(i), generationFields(u"o%1"_s.arg(i), u"u2"_s, 5000 + i));
    Reactive::Recorder feed(m_service->generationsPublisher(u"u1"_s));
    QTRY_COMPARE(feed.values.size(), size_t(1));
    const auto &list = feed.values.front();
    // Only u1's generations are kept, newest first; the oldest, g0, falls past the 300 cut.
    QCOMPARE(list.size(), 300);
    QCOMPARE(list.first().id, u"g300"_s);
    QCOMPARE(list.last().id, u"g1"_s);
}

void FirestoreServiceTest::featuredGenerationsAreLimited()
{
    QStringList expected;
    for (int i = 0; i < 12; ++i) {
        const QString id = u"f%1"_s.arg(i, 2, 10, QChar(u'0'));
        // With seconds 100 - i, f00 is the newest; only the 10 newest, f00..f09, are expected.
        put(u"generations"_s, id, generationFields(id, u"u1"_s, 100 - i, true));
        if (i < 10)
            expected.append(id);
    }
    // Excluded: one generation that is not featured, and one featured under theme t2.
    put(u"generations"_s, u"a-not-featured"_s, generationFields(u"a-not-featured"_s, u"u1"_s, 1, false));
    put(u"generations"_s, u"a-other-theme"_s, generationFields(u"a-other-theme"_s, u"u1"_s, 1, true, u"t2"_s));
    TaskOutcome<QList<Generation>> outcome;
    capture(m_service->featuredGenerations(u"t1"_s), &outcome);
    QTRY_VERIFY(outcome.done);
    QVERIFY(!outcome.error);
    QCOMPARE(idsOf(*outcome.value), expected);
}

void FirestoreServiceTest::themesOfUnknownCollectionIsEmpty()
{
    put(u"themes"_s, u"t1"_s, themeFields(u"t1"_s, false, false, u"c1"_s));
    // t2 is disabled, so only t1 comes back for c1.
    put(u"themes"_s, u"t2"_s, themeFields(u"t2"_s, false, true, u"c1"_s));
    TaskOutcome<QList<Theme>> known;
    TaskOutcome<QList<Theme>> unknown;
    capture(m_service->themes(u"c1"_s), &known);
    capture(m_service->themes(u"nope"_s), &unknown);
    QTRY_VERIFY(known.done && unknown.done);
    QCOMPARE(idsOf(*known.value), QStringList{u"t1"_s});
    // An unknown collection gives an empty list, not an error.
    QVERIFY(unknown.value && unknown.value->isEmpty());
}

void FirestoreServiceTest::oneShotReadFailureThrows()
{
    // Only the next query fails, and themes() issues that query.
    m_db->failNext(FakeDatabase::Operation::Query, ServiceError(u"Read refused."_s, u"database"_s, 7));
    TaskOutcome<QList<Theme>> outcome;
    capture(m_service->themes(u"c1"_s), &outcome);
    QTRY_VERIFY(outcome.done);
    QCOMPARE(outcome.error, u"Read refused."_s);
    QVERIFY(failureAs<ServiceError>(outcome));
}

void FirestoreServiceTest::newAlbumShowsAtTopAtOnce()
{
    put(u"albums"_s, u"old"_s,
        {{u"created_at"_s, Timestamp{1, 0}}, {u"id"_s, u"old"_s}, {u"name"_s, u"Old"_s}, {u"status"_s, u"trained"_s}, {u"user_id"_s, u"u1"_s}});
    Reactive::Recorder feed(m_service->albumsPublisher(u"u1"_s));
    QTRY_COMPARE(feed.values.size(), size_t(1));

    Album album{std::nullopt, u"human"_s, u"new"_s, u"Rex"_s, Album::Status::New, u"u1"_s, std::nullopt};
    TaskOutcome<void> outcome;
    // While the save is pending, the local write already shows in the live list, ahead of the
    // older album.
    capture(m_service->saveAlbum(album, u"flux"_s), &outcome);
    // The pending write is listed before the write completes.
    QTRY_COMPARE(feed.values.size(), size_t(2));
    QVERIFY(!outcome.done);
    QCOMPARE(idsOf(feed.values.at(1)), (QStringList{u"new"_s, u"old"_s}));
    QVERIFY(!feed.values.at(1).first().albumClass); // stored under "class"
    QTRY_VERIFY(outcome.done);
    QVERIFY(!outcome.error);
    // The wait lets any late emission after the commit arrive, so that it would be counted.
    QTest::qWait(20);
    QCOMPARE(feed.values.size(), size_t(2)); // committing changed nothing the list shows
}

void FirestoreServiceTest::albumDocumentIsExact_data()
{
    QTest::addColumn<QString>("bundleId");
    QTest::addColumn<std::optional<QString>>("albumClass");
    QTest::addColumn<QString>("storedClass");
    // Bundle ids under a flavour's prefix choose that flavour's default class when none is given;
    // an unrelated bundle falls back to human.
    const QString brivel = bundlePrefix(Flavour::Brivel) + u".test"_s;
    const QString quovix = bundlePrefix(Flavour::Quovix) + u".test"_s;
    QTest::newRow("given class") << brivel << std::optional<QString>(u"human"_s) << u"human"_s;
    QTest::newRow("Brivel default") << brivel << std::optional<QString>() << u"animal"_s;
    QTest::newRow("Quovix default") << quovix << std::optional<QString>() << u"human"_s;
    QTest::newRow("unknown bundle") << u"other.app"_s << std::optional<QString>() << u"human"_s;
}

void FirestoreServiceTest::albumDocumentIsExact()
{
    QFETCH(QString, bundleId);
    QFETCH(std::optional<QString>, albumClass);
    QFETCH(QString, storedClass);
    Bundle::setMain(Bundle(bundleId));
    // A stale document under the same id is replaced whole.
    put(u"albums"_s, u"A"_s, {{u"album_class"_s, u"human"_s}, {u"extra"_s, true}});
    const Album album{std::nullopt, albumClass, u"A"_s, u"N"_s, Album::Status::New, u"U"_s,
                      QStringList{u"https://x.test/1.jpeg"_s}};
    const Timestamp before = Timestamp::now();
    TaskOutcome<void> outcome;
    capture(m_service->saveAlbum(album, u"flux-dev"_s), &outcome);
    QTRY_VERIFY(outcome.done);
    QVERIFY(!outcome.error);
    const auto stored = *m_db->inner().document(CollectionPath(u"albums"_s).document(u"A"_s)).data;
    // Exactly these keys: the stale album_class and extra are gone, the class is stored under
    // class, and created_at is added by the service.
    QCOMPARE(stored.keys(), (QStringList{u"class"_s, u"created_at"_s, u"id"_s, u"image_urls"_s, u"model_flavor"_s, u"name"_s, u"status"_s, u"user_id"_s}));
    QCOMPARE(stored.value(u"class"_s), Value(storedClass));
    QCOMPARE(stored.value(u"id"_s), Value(u"A"_s));
    QCOMPARE(stored.value(u"name"_s), Value(u"N"_s));
    QCOMPARE(stored.value(u"user_id"_s), Value(u"U"_s));
    QCOMPARE(stored.value(u"status"_s), Value(u"new"_s));
    QCOMPARE(stored.value(u"model_flavor"_s), Value(u"flux-dev"_s));
    QCOMPARE(stored.value(u"image_urls"_s), Value(ValueArray{}));
    const auto createdAt = stored.value(u"created_at"_s);
    // created_at falls between the times read before and after the save, so it is stamped during
    // the write.
    QVERIFY(createdAt.isTimestamp() && before <= createdAt.toTimestamp() && createdAt.toTimestamp() <= Timestamp::now());
}

void FirestoreServiceTest::pushTokenRecordIsStored()
{
    const UserPushTokenDocument record{u"T"_s, std::nullopt, u"U"_s, u"Desktop"_s, u"box"_s,
                                       u"Debian GNU/Linux"_s, u"12"_s, u"Quovix 1.0.0 (1)"_s};
    const DocumentPath path({u"users"_s, u"U"_s, u"push_tokens"_s, u"T"_s});
    // The listener starts on the token path before any write, so its first value reports no
    // document.
    Reactive::Recorder live(m_db->inner().listen(path));
    QTRY_COMPARE(live.values.size(), size_t(1));

    TaskOutcome<void> first;
    capture(m_service->addUserPushTokenDocument(record), &first);
    QTRY_VERIFY(first.done);
    QVERIFY(!first.error);
    QTRY_COMPARE(live.values.size(), size_t(3));
    QVERIFY(live.values.at(1).data->value(u"created_at"_s).isNull()); // pending: not yet committed
    const FieldMap stored = *m_db->inner().document(path).data;
    QCOMPARE(*live.values.at(2).data, stored);
    // The token id is the document path and not a field, so it is absent from the keys; decoding
    // takes it from path.id().
    QCOMPARE(stored.keys(), (QStringList{u"app_version"_s, u"created_at"_s, u"device_model"_s, u"device_name"_s, u"os_name"_s, u"os_version"_s, u"user_id"_s}));
    QCOMPARE(stored.value(u"device_name"_s), Value(u"box"_s));
    QCOMPARE(stored.value(u"app_version"_s), Value(u"Quovix 1.0.0 (1)"_s));
    QVERIFY(stored.value(u"created_at"_s).isTimestamp());
    const auto decoded = UserPushTokenDocument::fromDocument(Orbanix::snakeCaseDecoder().recordFields(stored), path.id());
    QCOMPARE(decoded.id, std::optional<QString>(u"T"_s));
    QCOMPARE(decoded.deviceModel, u"Desktop"_s);

    TaskOutcome<void> again;
    capture(m_service->addUserPushTokenDocument(record), &again);
    QTRY_VERIFY(again.done);
    const auto rewritten = m_db->inner().document(path).data->value(u"created_at"_s).toTimestamp();
    // A second add rewrites the document with a later created_at instead of keeping the first.
    QVERIFY(rewritten > stored.value(u"created_at"_s).toTimestamp());
}

void FirestoreServiceTest::pushTokenWithoutIdWritesNothing()
{
    UserPushTokenDocument record;
    record.userId = u"U"_s;
    TaskOutcome<void> outcome;
    capture(m_service->addUserPushTokenDocument(record), &outcome);
    QTRY_VERIFY(outcome.done);
    QVERIFY(!outcome.error);
    // With no id there is no path, so the task completes without error and with no write.
    QCOMPARE(m_db->calls(FakeDatabase::Operation::WriteAsync), 0);
}

void FirestoreServiceTest::rejectedWriteFails()
{
    // Only the next async write fails; the album must not be left in the store.
    m_db->failNext(FakeDatabase::Operation::WriteAsync, ServiceError(u"Permission denied."_s, u"database"_s, 7));
    const Album album{std::nullopt, std::nullopt, u"A"_s, u"N"_s, Album::Status::New, u"U"_s, std::nullopt};
    TaskOutcome<void> outcome;
    capture(m_service->saveAlbum(album, u"flux"_s), &outcome);
    QTRY_VERIFY(outcome.done);
    QCOMPARE(outcome.error, u"Permission denied."_s);
    QVERIFY(!m_db->inner().document(CollectionPath(u"albums"_s).document(u"A"_s)).exists());
    QCOMPARE(m_db->calls(FakeDatabase::Operation::WriteAsync), 1);
}

void FirestoreServiceTest::listenerErrorEndsPublisher()
{
    Reactive::Recorder feed(m_service->generationsPublisher(u"u1"_s));
    QTRY_COMPARE(feed.values.size(), size_t(1));
    m_db->failListeners(ServiceError(u"Missing index."_s, u"database"_s, 9));
    // Checked at once without waiting, so the listener failure reaches the publisher
    // synchronously.
    QVERIFY(feed.completion && *feed.completion);
    QCOMPARE((*feed.completion)->description(), u"Missing index."_s);
    put(u"generations"_s, u"g1"_s, generationFields(u"g1"_s, u"u1"_s, 1));
    QTest::qWait(20);
    // After completion no further value arrives, even for a new matching document.
    QCOMPARE(feed.values.size(), size_t(1));
}

void FirestoreServiceTest::cancelInsideCallback()
{
    int calls = 0;
    Reactive::Cancellable subscription;
    // The subscription cancels itself from inside its first callback, which must also remove the
    // database listener.
    subscription = m_service->albumsPublisher(u"u1"_s).sink([&](const QList<Album> &) {
        ++calls;
        subscription.cancel();
    });
    QTRY_COMPARE(calls, 1);
    QTRY_COMPARE(m_db->inner().listenerCount(), 0);
    put(u"albums"_s, u"a"_s,
        {{u"created_at"_s, Timestamp{1, 0}}, {u"id"_s, u"a"_s}, {u"name"_s, u"A"_s}, {u"status"_s, u"new"_s}, {u"user_id"_s, u"u1"_s}});
    QTest::qWait(20);
    QCOMPARE(calls, 1);
}

void FirestoreServiceTest::badIdsAreRefused()
{
    // A path-like id ends the publisher with an error before any value is sent.
    Reactive::Recorder feed(m_service->albumPublisher(u"../users"_s));
    QTRY_VERIFY(feed.completion.has_value());
    QVERIFY(*feed.completion);
    QVERIFY(feed.values.empty());

    const Album album{std::nullopt, std::nullopt, u".."_s, u"N"_s, Album::Status::New, u"U"_s, std::nullopt};
    TaskOutcome<void> save;
    capture(m_service->saveAlbum(album, u"flux"_s), &save);
    QTRY_VERIFY(save.done);
    QVERIFY(save.error);

    // A user id containing slashes would point into another path and is refused, as the ".." album
    // id is.
    UserPushTokenDocument record{u"T"_s, std::nullopt, u"U/push_tokens/X"_s, {}, {}, {}, {}, {}};
    TaskOutcome<void> token;
    capture(m_service->addUserPushTokenDocument(record), &token);
    QTRY_VERIFY(token.done);
    QVERIFY(token.error);
    // Neither refused write reached the database, and nothing was created under users.
    QCOMPARE(m_db->calls(FakeDatabase::Operation::WriteAsync), 0);
    QCOMPARE(m_db->inner().documents(Query(CollectionPath(u"users"_s))).documents.size(), 0);
}

QTEST_GUILESS_MAIN(FirestoreServiceTest)
#include "FirestoreServiceTest.moc"
