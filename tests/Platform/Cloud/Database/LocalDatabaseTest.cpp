/*
 * Checks LocalDatabase, a document store kept in one SQLite file, from the outside. It covers
 * typed values that must come back unchanged, refused paths, names, text and over-deep values,
 * skipped damaged bytes, an index rebuilt at open after tampering, and the behaviour of
 * transactions, client rules, queries and listeners. For each test slot, init makes a fresh
 * temporary folder and opens a LocalDatabase on it; cleanup closes that database before the next
 * init removes the folder. Helpers in the anonymous namespace open the file through raw sqlite3
 * connections to damage it as another program would, usually after m_db has been reset. The crash
 * tests start this same executable with --child, which main routes to runChild instead of the test
 * runner, then kill it mid-write and reopen the file.
 */
#include "tests/Support/FakeDatabase.h"
#include "Platform/Cloud/Database/IndexValue.h"
#include "Platform/Cloud/Database/LocalDatabase.h"

#include <QCoroTask>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <sqlite3.h>

#include <cmath>
#include <csignal>
#include <iostream>
#include <thread>

using namespace Qt::StringLiterals;
using namespace Cloud;

namespace {

// Result of an asynchronous write, filled in by capture. Tests poll done with QTRY_VERIFY and then
// read error, which is set only when the write threw a ServiceError.
struct Outcome
{
    // Turns true once the awaited task has ended, whether it succeeded or failed.
    bool done = false;
    std::optional<QString> error;
};

// Awaits a write task and records how it ended. Callers do not keep the returned task and only
// watch outcome->done, so the Outcome must stay alive until done is true; every caller waits for
// that before leaving scope. Exceptions other than ServiceError are not caught here.
QCoro::Task<> capture(QCoro::Task<> task, Outcome *outcome)
{
    try {
        // Rethrows whatever the write task threw, so a refused write lands in the catch below.
        co_await std::move(task);
    } catch (const ServiceError &error) {
        outcome->error = error.description();
    }
    // Set after both paths, so done with no error means the write succeeded.
    outcome->done = true;
}

/// Arrays and maps nested `depth` levels around a null, as `shape` says: "maps", "arrays", or
/// "both" (alternating). Built from the inside out, without recursion.
Value nested(const QString &shape, int depth)
{
    // A default Value is null; it becomes the innermost element, and with depth 0 the null itself
    // is returned.
    Value value;
    for (int level = 0; level < depth; ++level) {
        // Example: "both" with depth 3 gives a map at level 0, an array at level 1 and a map at
        // level 2, so the result is {k: [{k: null}]}. With "both" the outermost container is a map
        // whenever depth is odd.
        const bool map = shape == u"maps" || (shape == u"both" && level % 2 == 0);
        // Each pass wraps the value built so far, so the loop needs no recursion at any depth,
        // including the 100,000 used by refusesValuesNestedTooDeep.
        value = map ? Value(FieldMap{{u"k"_s, value}}) : Value(ValueArray{value});
    }
    return value;
}

/// Takes a deeply nested value apart one level at a time: destroying it whole recurses once per
/// level. The caller must hold the only copy.
void dismantle(Value &value)
{
    // Follows the same one-child shape that nested builds, under key "k" or at index 0.
    while (value.isArray() || value.isMap()) {
        // The child is copied out first, so the assignment below releases only the outer level
        // while the child keeps the rest alive.
        const Value inner = value.isArray() ? value.toArray().value(0) : value.toMap().value(u"k"_s);
        value = inner;
    }
}

/// Runs `sql` on the database file through a connection of its own.
void runRawSql(const QString &file, const QByteArray &sql)
{
    // QCOMPARE and QVERIFY2 in a void helper return only from the helper on failure. Callers that
    // must stop afterwards check QTest::currentTestFailed.
    sqlite3 *raw = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &raw), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(raw, sql.constData(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases SQLite's buffer, so it can still be
    // printed after the connection is closed.
    const QByteArray message = error ? QByteArray(error) : QByteArray();
    sqlite3_free(error);
    // Closed before the check so that a failing QVERIFY2, which returns at once, does not leave
    // the connection open.
    sqlite3_close(raw);
    QVERIFY2(rc == SQLITE_OK, message.constData());
}

/// Drops every trigger of the database file, as a program that bypasses them would.
void dropTriggers(const QString &file)
{
    // Opens its own connection, separate from any LocalDatabase, to read the schema.
    sqlite3 *raw = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &raw), SQLITE_OK);
    QByteArray drops;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(raw, "SELECT name FROM sqlite_master WHERE type = 'trigger'", -1, &stmt, nullptr);
    // Collects one DROP statement per trigger name. They run only after this statement is
    // finalized and the connection closed.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        drops += "DROP TRIGGER \"" + QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))) + "\";";
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    // The file written by LocalDatabase must carry at least one trigger; an empty list fails here
    // rather than silently dropping nothing.
    QVERIFY(!drops.isEmpty());
    runRawSql(file, drops);
}

/// Stores `data` as the bytes of document `id` in "things", listed in the index under kind "x",
/// as a damaged or foreign writer would leave it.
void storeRawDocument(const QString &file, const QString &id, const QByteArray &data)
{
    sqlite3 *raw = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &raw), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    // Writes straight into the documents table, bypassing LocalDatabase's own encoding and checks,
    // so any bytes can be stored.
    sqlite3_prepare_v2(raw, "INSERT INTO documents (collection, id, data) VALUES ('things', ?, ?)", -1, &stmt, nullptr);
    const QByteArray utf8 = id.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the QByteArrays may go away after binding.
    sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 2, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    QCOMPARE(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    // Adds a matching index row with field "kind", value 'x', string rank and string kind. A
    // filtered query on kind == "x" therefore reaches the stored document through the index, not
    // only a full scan.
    sqlite3_prepare_v2(raw, "INSERT INTO field_index (collection, field, rank, value, id, kind)"
                            " VALUES ('things', 'kind', ?, 'x', ?, ?)",
                       -1, &stmt, nullptr);
    sqlite3_bind_int(stmt, 1, IndexValue::StringRank);
    sqlite3_bind_text(stmt, 2, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 3, int(Value::Kind::String));
    QCOMPARE(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
}

// Keeps the snapshot's order, so comparing against a QStringList checks both which documents came
// back and their order.
QStringList ids(const QuerySnapshot &snapshot)
{
    QStringList out;
    for (const auto &doc : snapshot.documents)
        out.append(doc.id());
    return out;
}

// Child modes for the crash tests; the parent kills the process while it writes.
int runChild(const QString &mode, const QString &folder)
{
    if (mode == u"raw") {
        // A transaction that wipes both tables and rewrites every document, big enough to spill
        // into the WAL, then waits to be killed before it commits.
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(folder + u"/database.sqlite"_s).constData(), &db);
        // cache_size = 1 keeps almost nothing in memory, so the big UPDATE has to write pages out
        // while the transaction is still open.
        sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN IMMEDIATE;"
                         " DELETE FROM field_index;"
                         " UPDATE documents SET data = zeroblob(20000);",
                     nullptr, nullptr, nullptr);
        // std::endl flushes, so the parent, which reads stdout until it sees "inside", learns that
        // the transaction is open before it kills.
        std::cout << "inside" << std::endl;
        // Sleeps instead of committing, so the transaction is cut off only by the parent's kill.
        std::this_thread::sleep_for(std::chrono::hours(1));
        return 0;
    }
    // Opens the store the normal way, so these writes go through LocalDatabase with its index
    // upkeep.
    LocalDatabase database(folder);
    const CollectionPath items(u"items"_s);
    for (qint64 i = 0;; ++i) {
        // Ids cycle through d0 to d49, and each write stores an n whose parity matches tag plus a
        // 2000-character payload. survivesKilledWriter checks that every surviving document still
        // has consistent fields. Its count of 50 documents relies on the loop passing i = 49
        // before the kill.
        database.setDocument(items.document(u"d%1"_s.arg(i % 50)),
                             FieldMap{{u"n"_s, i}, {u"tag"_s, i % 2 ? u"odd"_s : u"even"_s}, {u"payload"_s, QString(2000, QChar(char16_t(u'a' + i % 26)))}});
        // Printed after the 21st write, i = 0 to 20, so that many writes have committed before the
        // parent starts its wait.
        if (i == 20)
            std::cout << "writing" << std::endl;
    }
}

} // namespace

// Tests LocalDatabase through its public interface. init and cleanup give every slot its own empty
// folder and database.
class LocalDatabaseTest : public QObject
{
    Q_OBJECT

private:
    // Folder holding the database file. init replaces it for each test, and tests use its path to
    // reopen the database or reach the file directly.
    QTemporaryDir m_dir;
    // The database under test. Tests reset it when the file must be closed, for example before raw
    // SQL or a child process, and then reopen it with a fresh instance.
    std::unique_ptr<LocalDatabase> m_db;

    // Starts this executable in child mode `mode` on m_dir, waits until the child prints `signal`,
    // then kills it with SIGKILL.
    void killChildWhile(const QString &mode, const QByteArray &signal);

private Q_SLOTS:
    // Qt's test mode points QStandardPaths at test locations, so nothing the code under test
    // resolves there lands in the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // QTemporaryDir is destroyed in place, which removes the previous test's folder, and
        // rebuilt on the same member. Every test therefore starts with no database file. cleanup
        // has already closed m_db, so the old file is not in use.
        m_dir.~QTemporaryDir();
        new (&m_dir) QTemporaryDir();
        QVERIFY(m_dir.isValid());
        // Opening creates the file in the empty folder.
        m_db = std::make_unique<LocalDatabase>(m_dir.path());
    }
    // Closes the file before the next init removes its folder.
    void cleanup() { m_db.reset(); }

    void keepsTypedValuesExactly();
    void refusesBadPaths_data();
    void refusesBadPaths();
    void refusesBadFieldNames();
    void refusesValuesNestedTooDeep_data();
    void refusesValuesNestedTooDeep();
    void refusesTextItCannotKeep_data();
    void refusesTextItCannotKeep();
    void skipsStoredDocumentsItCannotRead_data();
    void skipsStoredDocumentsItCannotRead();
    void rebuildsALostIndexAtOpen_data();
    void rebuildsALostIndexAtOpen();
    void checksEveryPartOfAWideIndex();
    void keepsASoundIndexAfterOtherWriters_data();
    void keepsASoundIndexAfterOtherWriters();
    void transactionSeesItsWritesAndWritesAllOrNothing();
    void clientHandleWritesOnlyWhatItsRuleAllows();
    void subCollectionsAreSeparate();
    void filtersAreTypeExact_data();
    void filtersAreTypeExact();
    void ordersAndLimits();
    void deleteRemovesFromQueries();
    void serverTimestampBecomesCommitTime();
    void pendingWriteShowsNullThenCommitTime();
    void failedPendingWriteIsWithdrawn();
    void documentListenerSeesCreation();
    void listenerFirstSnapshotIsAsynchronous();
    void listenerGetsOneSnapshotPerChange();
    void limitedListenerBackfills();
    void workerWritesReachListeners();
    void unrelatedWritesDoNotReevaluate();
    void cancelInsideCallbackStopsDelivery();
    void queuedSnapshotDroppedAfterCancel();
    void concurrentUpdatesAreAtomic();
    void mutationCannotCallDatabase();
    void survivesKilledTransaction();
    void survivesKilledWriter();
    void fakeInjectsFailures();
};

// Stores one value of each kind, reopens the file and checks each value's kind and exact contents.
// It also checks that a matching index, including one for a document in the older JSON form, is
// not rebuilt.
void LocalDatabaseTest::keepsTypedValuesExactly()
{
    const FieldMap fields{
        {u"flag"_s, true},
        {u"one"_s, qint64(1)},
        {u"oneDouble"_s, 1.0},
        {u"negativeZero"_s, -0.0},
        {u"nan"_s, std::nan("")},
        {u"big"_s, std::numeric_limits<qint64>::max()},
        {u"when"_s, Timestamp{1'700'000'000, 123'456'789}},
        {u"text"_s, u"naïve 🐈 \"quoted\""_s},
        {u"nothing"_s, nullptr},
        {u"list"_s, ValueArray{u"a"_s, qint64(2), false}},
        {u"map"_s, FieldMap{{u"inner"_s, Timestamp{-5, 1}}}},
        {u"clé 🐈"_s, u"ünïcode"_s},
    };
    const auto path = CollectionPath(u"things"_s).document(u"t1"_s);
    m_db->setDocument(path, fields);
    // Adds a document in the older tagged-JSON form with an index row that matches it, so both
    // stored forms are present when the file is reopened.
    storeRawDocument(m_db->filePath(), u"early"_s, R"({"kind":{"t":"s","v":"x"}})");

    // An index that matches its documents, of every kind and either stored form, is kept.
    QTest::failOnWarning(QRegularExpression(u"rebuilt"_s));
    // A second instance on the same file while m_db is still open; its open runs the index check.
    LocalDatabase reopened(m_dir.path());
    const auto stored = reopened.document(path);
    QVERIFY(stored.exists());
    const FieldMap &data = *stored.data;
    // Equal sizes show that no field was lost or added on the way through.
    QCOMPARE(data.size(), fields.size());
    QVERIFY(data.value(u"flag"_s).isBool());
    QVERIFY(data.value(u"one"_s).isInteger());
    QVERIFY(data.value(u"oneDouble"_s).isDouble());
    // -0.0 compares equal to 0.0, so only the sign bit shows that the negative zero survived.
    QVERIFY(std::signbit(data.value(u"negativeZero"_s).toDouble()));
    // NaN never compares equal to itself, so isnan is used instead of QCOMPARE.
    QVERIFY(std::isnan(data.value(u"nan"_s).toDouble()));
    QCOMPARE(data.value(u"big"_s).toInteger(), std::numeric_limits<qint64>::max());
    QCOMPARE(data.value(u"when"_s).toTimestamp(), (Timestamp{1'700'000'000, 123'456'789}));
    // The remaining values have a usable ==, so a direct comparison checks them in full.
    for (const auto &key : {u"text"_s, u"nothing"_s, u"list"_s, u"map"_s, u"clé 🐈"_s})
        QCOMPARE(data.value(key), fields.value(key));
}

// Each row is one id that must be refused wherever a path segment is used. It covers empty,
// containing a slash, "." and "..", an embedded NUL, 1501 characters and ill-formed UTF-16.
void LocalDatabaseTest::refusesBadPaths_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("empty") << QString();
    QTest::newRow("slash") << u"a/b"_s;
    QTest::newRow("climb") << u".."_s;
    QTest::newRow("dot") << u"."_s;
    QTest::newRow("nul") << u"a"_s + QChar(0) + u"b"_s;
    QTest::newRow("too long") << QString(1501, u'x');
    QTest::newRow("lone surrogate") << QString(QChar(0xD800));
}

void LocalDatabaseTest::refusesBadPaths()
{
    QFETCH(QString, id);
    const CollectionPath albums(u"albums"_s);
    QVERIFY_THROWS_EXCEPTION(ServiceError, albums.document(id));
    // The (void) discards the constructed path; only the throw matters.
    QVERIFY_THROWS_EXCEPTION(ServiceError, (void)CollectionPath(id));
    // The extra parentheses stop the macro from splitting its argument at the commas inside the
    // braces.
    QVERIFY_THROWS_EXCEPTION(ServiceError, (DocumentPath({u"users"_s, id, u"push_tokens"_s, u"t"_s})));
    QVERIFY_THROWS_EXCEPTION(ServiceError, albums.document(u"a"_s).collection(id));
    // Nothing under "albums" exists afterwards, so none of the refused paths produced a write.
    QCOMPARE(m_db->documents(Query(albums)).documents.size(), 0);
}

// Field names must be non-empty and free of NUL, both in written data and in query filters. A
// ServerTimestamp placeholder is refused as a filter value, since it only stands for a commit time
// during a write.
void LocalDatabaseTest::refusesBadFieldNames()
{
    const auto path = CollectionPath(u"c"_s).document(u"d"_s);
    QVERIFY_THROWS_EXCEPTION(ServiceError, m_db->setDocument(path, {{QString(), true}}));
    QVERIFY_THROWS_EXCEPTION(ServiceError, m_db->setDocument(path, {{u"a"_s + QChar(0), true}}));
    QVERIFY_THROWS_EXCEPTION(ServiceError, Query(CollectionPath(u"c"_s)).whereEqualTo(QString(), true));
    QVERIFY_THROWS_EXCEPTION(ServiceError, Query(CollectionPath(u"c"_s)).whereEqualTo(u"f"_s, ServerTimestamp{}));
    // The refused writes left no document behind.
    QVERIFY(!m_db->document(path).exists());
}

// 100 levels are kept and 101 are refused, with arrays and maps counted alike. The very deep rows
// check that refusal still holds far past the limit.
void LocalDatabaseTest::refusesValuesNestedTooDeep_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("kept");
    QTest::newRow("100 maps") << u"maps"_s << 100 << true;
    QTest::newRow("100 arrays and maps") << u"both"_s << 100 << true;
    QTest::newRow("101 maps") << u"maps"_s << 101 << false;
    QTest::newRow("101 arrays") << u"arrays"_s << 101 << false;
    QTest::newRow("101 arrays and maps") << u"both"_s << 101 << false;
    QTest::newRow("10,000 maps") << u"maps"_s << 10'000 << false;
    QTest::newRow("100,000 arrays") << u"arrays"_s << 100'000 << false;
}

// Tries every write path with the same deep value. When it is refused, each path must throw or
// fail and nothing may be stored.
void LocalDatabaseTest::refusesValuesNestedTooDeep()
{
    QFETCH(QString, shape);
    QFETCH(int, depth);
    QFETCH(bool, kept);
    const CollectionPath things(u"things"_s);
    Value deep = nested(shape, depth);
    {
        // The ServerTimestamp and the indexed "kind" field make the kept case also go through
        // commit-time substitution and index writes.
        const FieldMap fields{{u"deep"_s, deep}, {u"at"_s, ServerTimestamp{}}, {u"kind"_s, u"x"_s}};
        const auto update = [&](const std::optional<FieldMap> &) { return std::optional(fields); };
        if (kept) {
            m_db->setDocument(things.document(u"set"_s), fields);
            // The deep value must come back equal to what was written.
            QCOMPARE(m_db->document(things.document(u"set"_s)).data->value(u"deep"_s), deep);
            // The document must also be reachable through the index on "kind".
            QCOMPARE(ids(m_db->documents(Query(things).whereEqualTo(u"kind"_s, u"x"_s))), QStringList{u"set"_s});
        } else {
            QVERIFY_THROWS_EXCEPTION(ServiceError, m_db->setDocument(things.document(u"set"_s), fields));
            // updateDocument applies the same fields through its mutation, which must be refused
            // just like setDocument.
            QVERIFY_THROWS_EXCEPTION(ServiceError, m_db->updateDocument(things.document(u"update"_s), update));
            QVERIFY_THROWS_EXCEPTION(ServiceError, m_db->setDocuments({{things.document(u"batch"_s), fields}}));
            // A deep value is refused as a filter value too.
            QVERIFY_THROWS_EXCEPTION(ServiceError, (void)Query(things).whereEqualTo(u"deep"_s, deep));
            Outcome pending;
            // The asynchronous write reports refusal through its task, not by throwing here.
            capture(m_db->writeDocument(things.document(u"write"_s), fields), &pending);
            QTRY_VERIFY(pending.done);
            QVERIFY(pending.error);
            // None of the five refused attempts stored anything.
            QCOMPARE(m_db->documents(Query(things)).documents.size(), 0);
        }
    }
    // Takes the value apart level by level so that dropping a value 100,000 levels deep does not
    // recurse once per level.
    dismantle(deep);
}

// Each row holds ill-formed UTF-16: an unpaired high or low surrogate, or a pair in the wrong
// order. It appears as a plain value, inside an array or as a map key.
void LocalDatabaseTest::refusesTextItCannotKeep_data()
{
    QTest::addColumn<Value>("value");
    const QString lone = u"a"_s + QChar(0xD800) + u"b"_s;
    QTest::newRow("lone high surrogate") << Value(lone);
    QTest::newRow("lone low surrogate") << Value(u"a"_s + QChar(0xDC00));
    QTest::newRow("pair the wrong way round") << Value(QString(QChar(0xDC00)) + QChar(0xD800));
    QTest::newRow("in an array") << Value(ValueArray{u"fine"_s, lone});
    QTest::newRow("as a map key") << Value(FieldMap{{lone, true}});
}

// Both the synchronous and the asynchronous write must refuse the text, and no document may
// appear.
void LocalDatabaseTest::refusesTextItCannotKeep()
{
    QFETCH(Value, value);
    const auto path = CollectionPath(u"things"_s).document(u"t"_s);
    QVERIFY_THROWS_EXCEPTION(ServiceError, m_db->setDocument(path, {{u"text"_s, value}}));
    Outcome pending;
    capture(m_db->writeDocument(path, {{u"text"_s, value}}), &pending);
    QTRY_VERIFY(pending.done);
    QVERIFY(pending.error);
    QVERIFY(!m_db->document(path).exists());
}

void LocalDatabaseTest::skipsStoredDocumentsItCannotRead_data()
{
    QTest::addColumn<QByteArray>("data");
    // The stored form: format 1, one field "deep", then the value's tags (7 array, 8 map).
    const QByteArray head("\x01\x01\x04"
                          "deep",
                          7);
    // Each "\x07\x01" pair adds one array level; 100,000 pairs make the 200 KB named in the row.
    QTest::newRow("200 KB of nested arrays") << head + QByteArray("\x07\x01").repeated(100'000) + '\0';
    // Each four-byte unit adds one map level, so 101 units are one past the depth of 100 that
    // refusesValuesNestedTooDeep shows is kept.
    QTest::newRow("101 nested maps") << head + QByteArray("\x08\x01\x01k", 4).repeated(101) + '\0';
    QTest::newRow("101 nested arrays") << head + QByteArray("\x07\x01").repeated(101) + '\0';
    // Split for the same hex-escape reason as the head; the bytes stop before the value they start
    // is complete.
    QTest::newRow("cut short") << head + QByteArray("\x05\x09"
                                                    "abc",
                                                    5);
    QTest::newRow("unknown tag") << head + QByteArray("\x2a");
    // Each `{"t":"a","v":[` opens one array level and each `]}` closes it, giving 101 levels
    // around a null under field "v".
    QByteArray json = R"({"v":)" + QByteArray(R"({"t":"a","v":[)").repeated(101) + R"({"t":"n","v":null})"
        + QByteArray("]}").repeated(101) + "}";
    QTest::newRow("early tagged JSON nested 101 deep") << json;
    // A write's placeholder for the commit time is never a stored value.
    QTest::newRow("early tagged JSON with a server timestamp") << QByteArray(R"({"at":{"t":"st","v":null}})");
    QTest::newRow("early tagged JSON with a server timestamp inside")
        << QByteArray(R"({"kind":{"t":"s","v":"x"},"l":{"t":"a","v":[{"t":"m","v":{"at":{"t":"st","v":null}}}]}})");
}

// Stores one unreadable document among readable ones and checks that direct reads throw while
// queries and listeners skip it. The damaged id can still be overwritten or deleted.
void LocalDatabaseTest::skipsStoredDocumentsItCannotRead()
{
    QFETCH(QByteArray, data);
    const CollectionPath things(u"things"_s);
    // The ids "a-good" and "z-good" sort on either side of "m-damaged", so skipping it must not
    // drop the document after it.
    m_db->setDocument(things.document(u"a-good"_s), {{u"kind"_s, u"x"_s}});
    m_db->setDocument(things.document(u"z-good"_s), {{u"kind"_s, u"x"_s}});
    storeRawDocument(m_db->filePath(), u"m-damaged"_s, data);
    // storeRawDocument's checks return only from the helper, so a failure there is caught here
    // before the test goes on.
    if (QTest::currentTestFailed())
        return;

    // A direct read of the damaged document throws instead of returning partial data.
    QVERIFY_THROWS_EXCEPTION(ServiceError, m_db->document(things.document(u"m-damaged"_s)));
    const QStringList good{u"a-good"_s, u"z-good"_s};
    QCOMPARE(ids(m_db->documents(Query(things))), good);
    // The damaged document has an index row for kind "x", so this filtered query reaches it
    // through the index and still has to skip it.
    QCOMPARE(ids(m_db->documents(Query(things).whereEqualTo(u"kind"_s, u"x"_s))), good);
    Reactive::Recorder live(m_db->listen(Query(things).whereEqualTo(u"kind"_s, u"x"_s)));
    QTRY_COMPARE(live.values.size(), 1);
    QCOMPARE(ids(live.values.at(0)), good);
    // No completion means the listener was not ended by the damaged document.
    QVERIFY(!live.completion);

    // The damaged document can still be replaced, or removed.
    m_db->setDocument(things.document(u"m-damaged"_s), {{u"kind"_s, u"y"_s}});
    QCOMPARE(m_db->document(things.document(u"m-damaged"_s)).data->value(u"kind"_s), Value(u"y"_s));
    // New ids are used from here on because m-damaged now holds readable data.
    storeRawDocument(m_db->filePath(), u"n-damaged"_s, data);
    m_db->deleteDocument(things.document(u"n-damaged"_s));
    QVERIFY(!m_db->document(things.document(u"n-damaged"_s)).exists());
    storeRawDocument(m_db->filePath(), u"o-damaged"_s, data);
    Outcome pending;
    capture(m_db->writeDocument(things.document(u"o-damaged"_s), {{u"kind"_s, u"y"_s}}), &pending);
    QTRY_VERIFY(pending.done);
    // Prints the failure's description if the write did not succeed.
    QVERIFY2(!pending.error, qPrintable(pending.error.value_or(QString())));
    QVERIFY(m_db->document(things.document(u"o-damaged"_s)).exists());
}

// Each row damages the index after the database is closed. The row may also store an unreadable
// document named "damaged" and may drop every trigger first. The last three rows put the check
// back as if the index were sound, yet the damage must still be found.
void LocalDatabaseTest::rebuildsALostIndexAtOpen_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<bool>("withoutTriggers");
    QTest::newRow("dropped") << QByteArray("DROP TABLE field_index") << QByteArray("\x01\x2a") << false;
    QTest::newRow("emptied") << QByteArray("DELETE FROM field_index") << QByteArray("\x01\x2a") << false;
    QTest::newRow("one field's rows lost") << QByteArray("DELETE FROM field_index WHERE field = 'kind'")
                                           << QByteArray("\x01\x2a") << false;
    QTest::newRow("one document's rows lost") << QByteArray("DELETE FROM field_index WHERE id = 'c'")
                                              << QByteArray("\x01\x2a") << false;
    // Copies document a's index rows under the id "gone", for which no document exists.
    QTest::newRow("rows of a gone document left") << QByteArray("INSERT INTO field_index (collection, field, rank, value, id, kind)"
                                                                " SELECT collection, field, rank, value, 'gone', kind"
                                                                " FROM field_index WHERE id = 'a'")
                                                  << QByteArray("\x01\x2a") << false;
    // As many rows as there should be, but not the right ones (and no damaged document, whose
    // row alone would be a mismatch).
    QTest::newRow("a row lost, a stray one added") << QByteArray("DELETE FROM field_index WHERE id = 'c' AND field = 'n';"
                                                                 " INSERT INTO field_index (collection, field, rank, value, id, kind)"
                                                                 " VALUES ('things', 'extra', 5, 'x', 'b', 4)")
                                                   << QByteArray() << false;
    QTest::newRow("a value changed") << QByteArray("UPDATE field_index SET value = 'x' WHERE id = 'b' AND field = 'kind'")
                                     << QByteArray() << false;
    QTest::newRow("a value's kind changed") << QByteArray("UPDATE field_index SET kind = 3 WHERE id = 'a' AND field = 'n'")
                                            << QByteArray() << false;
    QTest::newRow("a row moved to a gone document") << QByteArray("UPDATE field_index SET id = 'gone' WHERE id = 'a' AND field = 'kind'")
                                                    << QByteArray() << false;
    QTest::newRow("emptied, early JSON with a server timestamp")
        << QByteArray("DELETE FROM field_index") << QByteArray(R"({"at":{"t":"st","v":null}})") << false;
    // The same damage by a writer that also gets around what marks the index for a check.
    QTest::newRow("a value changed, triggers dropped")
        << QByteArray("UPDATE field_index SET value = 'x' WHERE id = 'b' AND field = 'kind'") << QByteArray() << true;
    // The recreated trigger marks the check as unsound on an update, but it is created only after
    // the kind was already changed.
    QTest::newRow("a kind changed, triggers dropped, one made again")
        << QByteArray("UPDATE field_index SET kind = 3 WHERE id = 'a' AND field = 'n';"
                      " CREATE TRIGGER field_index_updated AFTER UPDATE ON field_index"
                      " BEGIN UPDATE index_check SET checked = 0 WHERE checked IS NOT 0; END")
        << QByteArray() << true;
    // Without index_check and triggers the file looks like one from before those existed; the open
    // must still find the moved row.
    QTest::newRow("a row moved, an older file: no triggers, no check")
        << QByteArray("DROP TABLE index_check; UPDATE field_index SET id = 'gone' WHERE id = 'a' AND field = 'kind'")
        << QByteArray() << true;
    QTest::newRow("a row moved, the check set again")
        << QByteArray("UPDATE field_index SET id = 'gone' WHERE id = 'a' AND field = 'kind'; UPDATE index_check SET checked = 1")
        << QByteArray() << false;
    QTest::newRow("a value changed, the check written again")
        << QByteArray("UPDATE field_index SET value = 'x' WHERE id = 'b' AND field = 'kind'; DELETE FROM index_check;"
                      " INSERT INTO index_check SELECT 1, 1, schema_version FROM pragma_schema_version")
        << QByteArray() << false;
    QTest::newRow("a kind changed, the check set again, recursive triggers on")
        << QByteArray("PRAGMA recursive_triggers = ON; UPDATE field_index SET kind = 3 WHERE id = 'a' AND field = 'n';"
                      " UPDATE index_check SET checked = 1")
        << QByteArray() << false;
}

// Builds four documents, applies a row's damage to the closed file and reopens it. Every query
// must then answer as if the index had never been touched.
void LocalDatabaseTest::rebuildsALostIndexAtOpen()
{
    QFETCH(QByteArray, sql);
    QFETCH(QByteArray, damaged);
    QFETCH(bool, withoutTriggers);
    const CollectionPath things(u"things"_s);
    m_db->setDocument(things.document(u"a"_s), {{u"kind"_s, u"x"_s}, {u"n"_s, qint64(2)}});
    m_db->setDocument(things.document(u"b"_s), {{u"kind"_s, u"y"_s}, {u"n"_s, qint64(1)}});
    m_db->setDocument(things.document(u"c"_s), {{u"kind"_s, u"x"_s}, {u"n"_s, qint64(1)}});
    // A document with no fields has no index rows, but a query without filters must still list it.
    m_db->setDocument(things.document(u"empty"_s), {});
    // Closes the file so the raw writes below are its only changes.
    m_db.reset();
    if (!damaged.isEmpty())
        storeRawDocument(m_dir.filePath(u"database.sqlite"_s), u"damaged"_s, damaged);
    if (withoutTriggers)
        dropTriggers(m_dir.filePath(u"database.sqlite"_s));
    // Runs after the triggers are dropped, so a row's SQL can recreate a trigger or table
    // afterwards.
    runRawSql(m_dir.filePath(u"database.sqlite"_s), sql);

    m_db = std::make_unique<LocalDatabase>(m_dir.path());
    // Both a and c have kind "x". The "damaged" document's index row also says "x", yet it must
    // not appear.
    QCOMPARE(ids(m_db->documents(Query(things).whereEqualTo(u"kind"_s, u"x"_s))), (QStringList{u"a"_s, u"c"_s}));
    // b and c both have n = 1. They come before a (n = 2), and the tie keeps them in id order.
    QCOMPARE(ids(m_db->documents(Query(things).orderBy(u"n"_s))), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
    QCOMPARE(ids(m_db->documents(Query(things).orderBy(u"n"_s, Query::Direction::Descending).limit(1))),
             QStringList{u"a"_s});
    // A query with no filter lists every readable document by id, including "empty", but not
    // "damaged".
    QCOMPARE(ids(m_db->documents(Query(things))), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"empty"_s}));
    QCOMPARE(ids(m_db->documents(Query(things).whereEqualTo(u"n"_s, qint64(2)))), QStringList{u"a"_s});
}

// A 100-field document puts most of its index rows in the part the check reads as one. Damage to
// the last field must still be found at open.
void LocalDatabaseTest::checksEveryPartOfAWideIndex()
{
    // Far more fields than the check reads side by side, one part each: the rest is read as one.
    const CollectionPath things(u"things"_s);
    FieldMap wide;
    for (int i = 0; i < 100; ++i)
        wide.insert(u"f%1"_s.arg(i, 2, 10, QChar(u'0')), qint64(i));
    m_db->setDocument(things.document(u"a"_s), wide);
    // A document in another collection has the same field and value, so only the collection tells
    // the two f99 rows apart.
    m_db->setDocument(CollectionPath(u"others"_s).document(u"b"_s), {{u"f99"_s, qint64(99)}});
    m_db.reset();
    // Another program's write that changes nothing: the index is checked in full at open.
    runRawSql(m_dir.filePath(u"database.sqlite"_s), "UPDATE documents SET data = data WHERE id = 'b'");
    {
        // The untouched index must pass the full check without a rebuild.
        QTest::failOnWarning(QRegularExpression(u"rebuilt"_s));
        const LocalDatabase sound(m_dir.path());
    }
    runRawSql(m_dir.filePath(u"database.sqlite"_s),
              "UPDATE field_index SET value = 7 WHERE collection = 'things' AND field = 'f99'");
    // Stops here if the sound open warned or the raw SQL failed.
    if (QTest::currentTestFailed())
        return;
    // The reopen is expected to warn that it rebuilt the index, and the warning is kept out of the
    // failure check.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"rebuilt"_s));
    m_db = std::make_unique<LocalDatabase>(m_dir.path());
    // a is found by f99 = 99 again only because the rebuild replaced the damaged value 7.
    QCOMPARE(ids(m_db->documents(Query(things).whereEqualTo(u"f99"_s, qint64(99)))), QStringList{u"a"_s});
}

// Each row leaves the index matching its documents but puts the check in a state the open cannot
// trust: no triggers, no check table, check cleared or removed, or no-op writes.
void LocalDatabaseTest::keepsASoundIndexAfterOtherWriters_data()
{
    QTest::addColumn<bool>("withoutTriggers");
    QTest::addColumn<QByteArray>("sql");
    QTest::newRow("an older file: no triggers, no check table") << true << QByteArray("DROP TABLE index_check");
    QTest::newRow("triggers dropped") << true << QByteArray("SELECT 1");
    // Every statement keeps rows and index in step. The "gone" document and its index rows are
    // removed together.
    QTest::newRow("writes that keep the index")
        << false
        << QByteArray("UPDATE field_index SET value = value; UPDATE documents SET data = data;"
                      " DELETE FROM documents WHERE id = 'gone'; DELETE FROM field_index WHERE id = 'gone'");
    QTest::newRow("check cleared") << false << QByteArray("UPDATE index_check SET checked = 0");
    QTest::newRow("check deleted") << false << QByteArray("DELETE FROM index_check");
}

// Opens, writes and reopens after each row's changes without any rebuild warning. Then it damages
// the index by plain SQL and expects the next open to find it.
void LocalDatabaseTest::keepsASoundIndexAfterOtherWriters()
{
    QFETCH(bool, withoutTriggers);
    QFETCH(QByteArray, sql);
    const CollectionPath things(u"things"_s);
    m_db->setDocument(things.document(u"a"_s), {{u"kind"_s, u"x"_s}, {u"n"_s, qint64(2)}});
    m_db->setDocument(things.document(u"gone"_s), {{u"kind"_s, u"x"_s}});
    m_db->setDocument(things.document(u"b"_s), {{u"kind"_s, u"y"_s}, {u"n"_s, qint64(1)}});
    m_db.reset();
    const QString file = m_dir.filePath(u"database.sqlite"_s);
    if (withoutTriggers)
        dropTriggers(file);
    runRawSql(file, sql);
    {
        // Neither the first open, the write, nor the second open may rebuild the sound index.
        QTest::failOnWarning(QRegularExpression(u"rebuilt"_s));
        m_db = std::make_unique<LocalDatabase>(m_dir.path());
        m_db->setDocument(things.document(u"c"_s), {{u"kind"_s, u"x"_s}});
        m_db.reset();
        m_db = std::make_unique<LocalDatabase>(m_dir.path());
        m_db.reset();
    }
    // Stops here if any of those opens warned.
    if (QTest::currentTestFailed())
        return;

    // The open brought the file up to date: damage by plain SQL is found again.
    runRawSql(file, "UPDATE field_index SET value = 'x' WHERE id = 'b' AND field = 'kind'");
    // The damage must now be found and rebuilt; the warning is expected.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"rebuilt"_s));
    m_db = std::make_unique<LocalDatabase>(m_dir.path());
    // After the rebuild, kind "y" lists b only. The damaged row claimed "x" for b.
    QCOMPARE(ids(m_db->documents(Query(things).whereEqualTo(u"kind"_s, u"y"_s))), QStringList{u"b"_s});
}

// Writes inside a transaction are visible to its own reads and are committed only when the
// callback returns. A throw discards them all.
void LocalDatabaseTest::transactionSeesItsWritesAndWritesAllOrNothing()
{
    const CollectionPath things(u"things"_s);
    m_db->setDocument(things.document(u"a"_s), {{u"kind"_s, u"x"_s}});
    m_db->runTransaction([&](LocalDatabase::Transaction &t) {
        // The ServerTimestamp placeholder is already a timestamp when read back inside the
        // transaction, as the next check shows.
        t.setDocument(things.document(u"b"_s), {{u"kind"_s, u"x"_s}, {u"at"_s, ServerTimestamp{}}});
        QCOMPARE(ids(t.documents(Query(things).whereEqualTo(u"kind"_s, u"x"_s))), (QStringList{u"a"_s, u"b"_s}));
        QVERIFY(t.document(things.document(u"b"_s)).data->value(u"at"_s).isTimestamp());
        // The database itself is not used inside: its write lock is held.
        QVERIFY_THROWS_EXCEPTION(ServiceError, (void)m_db->document(things.document(u"a"_s)));
    });
    // After the callback returns, b is committed beside a.
    QCOMPARE(ids(m_db->documents(Query(things))), (QStringList{u"a"_s, u"b"_s}));

    // The ServiceError thrown in the callback reaches the caller, and c is never committed.
    QVERIFY_THROWS_EXCEPTION(ServiceError, m_db->runTransaction([&](LocalDatabase::Transaction &t) {
        t.setDocument(things.document(u"c"_s), {{u"kind"_s, u"x"_s}});
        throw ServiceError(u"changed my mind"_s);
    }));
    QCOMPARE(ids(m_db->documents(Query(things))), (QStringList{u"a"_s, u"b"_s}));
}

// A client handle runs each write past a rule that sees the caller, the path and the document
// before and after. It writes only when the rule returns an empty string.
void LocalDatabaseTest::clientHandleWritesOnlyWhatItsRuleAllows()
{
    // The rule lets a client write only documents carrying its own "user_id".
    struct Identity : IdentitySource
    {
        // The identity returned to the handle. Changing uid here changes who the handle reports as
        // the caller.
        CallerIdentity caller;
        CallerIdentity currentIdentity() const override { return caller; }
    } identity;
    identity.caller.uid = u"u1"_s;
    QList<std::optional<FieldMap>> seenBefore;
    // The rule records every `before` it receives, so the test can check what it saw for a new
    // document.
    const auto client = m_db->clientHandle(&identity, [&](const CallerIdentity &caller, const DocumentPath &, const std::optional<FieldMap> &before, const std::optional<FieldMap> &after) {
        seenBefore.append(before);
        // A missing document has no owner, which shows up as a null Value.
        const auto owner = [](const std::optional<FieldMap> &d) { return d ? d->value(u"user_id"_s) : Value(); };
        // Both the old and the new document must belong to the caller, and a missing side passes.
        // Example: setting "theirs" to owner u1 fails on the before side, whose owner is u2.
        return (!before || owner(before) == Value(*caller.uid)) && (!after || owner(after) == Value(*caller.uid))
            ? QString()
            : u"not the caller's"_s;
    });
    const CollectionPath docs(u"docs"_s);
    m_db->setDocument(docs.document(u"theirs"_s), {{u"user_id"_s, u"u2"_s}});

    // True only for a ServiceError with domain "database" and the permission-denied code. A write
    // that succeeds gives false, and other exception types are not caught.
    const auto refused = [&](auto &&write) {
        try {
            write();
        } catch (const ServiceError &error) {
            return error.domain() == u"database" && error.code() == permissionDeniedCode;
        }
        return false;
    };
    // Taking over someone else's document is refused by its old owner.
    QVERIFY(refused([&] { client->setDocument(docs.document(u"theirs"_s), {{u"user_id"_s, u"u1"_s}}); }));
    // Creating a document owned by another user is refused by the after side.
    QVERIFY(refused([&] { client->setDocument(docs.document(u"new"_s), {{u"user_id"_s, u"u2"_s}}); }));
    // Deleting has no after side, but the before side belongs to u2.
    QVERIFY(refused([&] { client->deleteDocument(docs.document(u"theirs"_s)); }));
    QVERIFY(refused([&] {
        client->updateDocument(docs.document(u"theirs"_s), [](const std::optional<FieldMap> &) {
            return std::optional(FieldMap{{u"user_id"_s, u"u1"_s}});
        });
    }));
    // Allowed: "mine" did not exist and the new data names u1.
    client->setDocument(docs.document(u"mine"_s), {{u"user_id"_s, u"u1"_s}, {u"at"_s, ServerTimestamp{}}});
    // For a document that did not exist, the rule receives an absent `before`.
    QVERIFY(seenBefore.last() == std::nullopt);

    // A pending write that the rule refuses is never shown, and fails.
    Reactive::Recorder live(client->listen(docs.document(u"theirs"_s)));
    QTRY_COMPARE(live.values.size(), 1);
    Outcome pending;
    capture(client->writeDocument(docs.document(u"theirs"_s), {{u"user_id"_s, u"u1"_s}}), &pending);
    QTRY_VERIFY(pending.done);
    QVERIFY(pending.error);
    // Leaves time for any late snapshot, so the count below shows that none came.
    QTest::qWait(20);
    QCOMPARE(live.values.size(), 1);
    // The stored document still belongs to u2.
    QCOMPARE(m_db->document(docs.document(u"theirs"_s)).data->value(u"user_id"_s), Value(u"u2"_s));

    // The caller is who was signed in when the write was made.
    Outcome mine;
    capture(client->writeDocument(docs.document(u"later"_s), {{u"user_id"_s, u"u1"_s}}), &mine);
    // The caller is switched only after writeDocument was called. The write must still be judged
    // as u1's, as the success below shows.
    identity.caller.uid = u"u2"_s;
    QTRY_VERIFY(mine.done);
    QVERIFY2(!mine.error, qPrintable(mine.error.value_or(QString())));
    QVERIFY(m_db->document(docs.document(u"later"_s)).exists());
    // The ServerTimestamp in "mine" was replaced by a real timestamp on commit.
    QCOMPARE(m_db->document(docs.document(u"mine"_s)).data->value(u"at"_s).kind(), Value::Kind::Timestamp);
}

// A collection under a document is separate from the document itself, from the same collection
// under another parent, and from a top-level collection of the same name.
void LocalDatabaseTest::subCollectionsAreSeparate()
{
    const DocumentPath user({u"users"_s, u"u1"_s});
    const auto token = user.collection(u"push_tokens"_s).document(u"t1"_s);
    QCOMPARE(token.toString(), u"users/u1/push_tokens/t1"_s);
    m_db->setDocument(token, {{u"user_id"_s, u"u1"_s}});
    // Writing the token does not create the parent user document.
    QVERIFY(!m_db->document(user).exists());
    QCOMPARE(ids(m_db->documents(Query(user.collection(u"push_tokens"_s)))), QStringList{u"t1"_s});
    QCOMPARE(m_db->documents(Query(DocumentPath({u"users"_s, u"u2"_s}).collection(u"push_tokens"_s))).documents.size(), 0);
    QCOMPARE(m_db->documents(Query(CollectionPath(u"push_tokens"_s))).documents.size(), 0);
}

// Each row filters on "featured" and lists the only documents that must match. A value matches
// only its own kind: true does not match 1 or "true", 1 does not match 1.0, and null matches an
// explicit null but not a missing field.
void LocalDatabaseTest::filtersAreTypeExact_data()
{
    QTest::addColumn<Value>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("true") << Value(true) << QStringList{u"bool"_s};
    QTest::newRow("1") << Value(qint64(1)) << QStringList{u"int"_s};
    QTest::newRow("1.0") << Value(1.0) << QStringList{u"double"_s};
    QTest::newRow("\"true\"") << Value(u"true"_s) << QStringList{u"string"_s};
    QTest::newRow("null") << Value() << QStringList{u"null"_s};
    QTest::newRow("false") << Value(false) << QStringList{};
}

// Six documents hold true, 1, 1.0, "true", null and no "featured" field at all.
void LocalDatabaseTest::filtersAreTypeExact()
{
    QFETCH(Value, filter);
    QFETCH(QStringList, expected);
    const CollectionPath themes(u"themes"_s);
    m_db->setDocument(themes.document(u"bool"_s), {{u"featured"_s, true}});
    m_db->setDocument(themes.document(u"int"_s), {{u"featured"_s, qint64(1)}});
    m_db->setDocument(themes.document(u"double"_s), {{u"featured"_s, 1.0}});
    m_db->setDocument(themes.document(u"string"_s), {{u"featured"_s, u"true"_s}});
    m_db->setDocument(themes.document(u"null"_s), {{u"featured"_s, nullptr}});
    m_db->setDocument(themes.document(u"missing"_s), {{u"other"_s, true}});
    QCOMPARE(ids(m_db->documents(Query(themes).whereEqualTo(u"featured"_s, filter))), expected);
}

// Checks ordering, ties, limits, and how documents without the order field are treated. Then it
// checks that integers and doubles order together.
void LocalDatabaseTest::ordersAndLimits()
{
    const CollectionPath generations(u"generations"_s);
    const auto add = [&](const QString &id, const QString &user, std::optional<Timestamp> at, bool featured) {
        FieldMap f{{u"user_id"_s, user}, {u"featured"_s, featured}};
        if (at)
            f.insert(u"created_at"_s, *at);
        m_db->setDocument(generations.document(id), f);
    };
    // g2 and g3 tie at (10, 5), g1 is later at (10, 6), and g4 has no created_at.
    add(u"g3"_s, u"u1"_s, Timestamp{10, 5}, true);
    add(u"g1"_s, u"u1"_s, Timestamp{10, 6}, false);
    add(u"g2"_s, u"u1"_s, Timestamp{10, 5}, true);
    add(u"g4"_s, u"u1"_s, std::nullopt, true);
    add(u"g5"_s, u"u2"_s, Timestamp{99, 0}, true);

    const Query mine = Query(generations).whereEqualTo(u"user_id"_s, u"u1"_s);
    // Without orderBy, results come in id order.
    QCOMPARE(ids(m_db->documents(mine)), (QStringList{u"g1"_s, u"g2"_s, u"g3"_s, u"g4"_s}));
    // Descending: g1 first, then the tie g3 before g2. The tie follows the order's direction by
    // id, and g4 is left out because it lacks the field.
    QCOMPARE(ids(m_db->documents(mine.orderBy(u"created_at"_s, Query::Direction::Descending))),
             (QStringList{u"g1"_s, u"g3"_s, u"g2"_s}));
    // Ascending puts the tie g2 before g3, then g1.
    QCOMPARE(ids(m_db->documents(mine.orderBy(u"created_at"_s))), (QStringList{u"g2"_s, u"g3"_s, u"g1"_s}));
    QCOMPARE(ids(m_db->documents(mine.orderBy(u"created_at"_s, Query::Direction::Descending).limit(2))),
             (QStringList{u"g1"_s, u"g3"_s}));
    // g1 is not featured and g4 comes after g3 by id, so a limit of 2 gives g2 and g3.
    QCOMPARE(ids(m_db->documents(mine.whereEqualTo(u"featured"_s, true).limit(2))), (QStringList{u"g2"_s, u"g3"_s}));
    // Over the whole collection g2 has the earliest created_at, since g5's is 99.
    QCOMPARE(ids(m_db->documents(Query(generations).orderBy(u"created_at"_s).limit(1))), QStringList{u"g2"_s});
    QCOMPARE(ids(m_db->documents(Query(generations).limit(2))), (QStringList{u"g1"_s, u"g2"_s}));
    // A limit of 0 returns nothing.
    QCOMPARE(m_db->documents(mine.limit(0)).documents.size(), 0);

    // Integers and doubles order together by value.
    const CollectionPath collections(u"collections"_s);
    m_db->setDocument(collections.document(u"a"_s), {{u"order"_s, qint64(2)}});
    m_db->setDocument(collections.document(u"b"_s), {{u"order"_s, 1.5}});
    m_db->setDocument(collections.document(u"c"_s), {{u"order"_s, qint64(1)}});
    // Order values 1, 1.5 and 2 give c, b, a, although b's value is a double and the others are
    // integers.
    QCOMPARE(ids(m_db->documents(Query(collections).orderBy(u"order"_s))), (QStringList{u"c"_s, u"b"_s, u"a"_s}));
}

// Deleting removes a document and its index rows. Deleting a document that never existed does not
// throw.
void LocalDatabaseTest::deleteRemovesFromQueries()
{
    const CollectionPath albums(u"albums"_s);
    m_db->setDocument(albums.document(u"a1"_s), {{u"user_id"_s, u"u"_s}});
    m_db->deleteDocument(albums.document(u"a1"_s));
    m_db->deleteDocument(albums.document(u"never"_s));
    QVERIFY(!m_db->document(albums.document(u"a1"_s)).exists());
    // The filtered query finds nothing, so the index rows went with the document.
    QCOMPARE(m_db->documents(Query(albums).whereEqualTo(u"user_id"_s, u"u"_s)).documents.size(), 0);
}

// Every ServerTimestamp in a write, nested ones too, becomes the same commit time, which lies
// between the clock readings taken before and after.
void LocalDatabaseTest::serverTimestampBecomesCommitTime()
{
    const auto path = CollectionPath(u"c"_s).document(u"d"_s);
    const Timestamp before = Timestamp::now();
    const FieldMap stored = m_db->setDocument(path, {{u"created_at"_s, ServerTimestamp{}}, {u"nested"_s, FieldMap{{u"at"_s, ServerTimestamp{}}}}});
    const Timestamp after = Timestamp::now();
    const auto at = m_db->document(path).data->value(u"created_at"_s);
    QVERIFY(at.isTimestamp());
    QVERIFY(before <= at.toTimestamp() && at.toTimestamp() <= after);
    // setDocument returns the stored fields with the placeholder already replaced.
    QCOMPARE(stored.value(u"created_at"_s), at);
    // The nested placeholder got the same time as the top-level one.
    QCOMPARE(m_db->document(path).data->value(u"nested"_s).toMap().value(u"at"_s), at);
}

// An asynchronous write shows first as a pending snapshot with null for the commit time, then as
// the committed document. Document and query listeners see the same sequence.
void LocalDatabaseTest::pendingWriteShowsNullThenCommitTime()
{
    const DocumentPath path({u"users"_s, u"u1"_s, u"push_tokens"_s, u"t1"_s});
    Reactive::Recorder document(m_db->listen(path));
    Reactive::Recorder query(m_db->listen(Query(path.parent()).whereEqualTo(u"user_id"_s, u"u1"_s)));
    QTRY_COMPARE(document.values.size(), 1);
    QTRY_COMPARE(query.values.size(), 1);
    // The first snapshot reports the document as absent.
    QVERIFY(!document.values.front().exists());

    Outcome outcome;
    capture(m_db->writeDocument(path, {{u"user_id"_s, u"u1"_s}, {u"created_at"_s, ServerTimestamp{}}}), &outcome);
    QTRY_VERIFY(outcome.done);
    QVERIFY(!outcome.error);
    // The snapshots arrive through the event loop, so the test still waits after the write has
    // finished. Three are expected: absent, pending and committed.
    QTRY_COMPARE(document.values.size(), 3);
    // While pending, the ServerTimestamp field reads as null.
    QVERIFY(document.values.at(1).data->value(u"created_at"_s).isNull());
    QVERIFY(document.values.at(2).data->value(u"created_at"_s).isTimestamp());
    // The last snapshot equals a fresh read of the committed document.
    QCOMPARE(document.values.at(2), m_db->document(path));
    QTRY_COMPARE(query.values.size(), 3);
    QVERIFY(query.values.at(1).documents.at(0).data->value(u"created_at"_s).isNull());
    QCOMPARE(query.values.at(2).documents.at(0), m_db->document(path));
}

// A write with no listener still commits. A write that fails is never shown to a listener, and
// nothing is stored.
void LocalDatabaseTest::failedPendingWriteIsWithdrawn()
{
    // Without any listener the write still commits.
    Outcome alone;
    capture(m_db->writeDocument(CollectionPath(u"c"_s).document(u"d"_s), {{u"x"_s, true}}), &alone);
    QTRY_VERIFY(alone.done);
    QVERIFY(!alone.error);
    QVERIFY(m_db->document(CollectionPath(u"c"_s).document(u"d"_s)).exists());

    const auto path = CollectionPath(u"albums"_s).document(u"a1"_s);
    Reactive::Recorder listener(m_db->listen(path));
    QTRY_COMPARE(listener.values.size(), 1);
    Outcome outcome;
    // The NUL in the field name makes this write fail.
    capture(m_db->writeDocument(path, {{u"bad"_s + QChar(0), true}}), &outcome);
    QTRY_VERIFY(outcome.done);
    QVERIFY(outcome.error);
    // Leaves time for any late snapshot before checking that only the first one arrived.
    QTest::qWait(20);
    QCOMPARE(listener.values.size(), 1);
    QVERIFY(!m_db->document(path).exists());
}

// A document listener gets one snapshot for the missing document, one when it is created and one
// when it is deleted, and stays open throughout.
void LocalDatabaseTest::documentListenerSeesCreation()
{
    const auto path = CollectionPath(u"generations"_s).document(u"g1"_s);
    Reactive::Recorder listener(m_db->listen(path));
    QTRY_COMPARE(listener.values.size(), 1);
    QVERIFY(!listener.values.at(0).exists());
    m_db->setDocument(path, {{u"status"_s, u"new"_s}});
    QTRY_COMPARE(listener.values.size(), 2);
    QCOMPARE(listener.values.at(1).data->value(u"status"_s), Value(u"new"_s));
    m_db->deleteDocument(path);
    QTRY_COMPARE(listener.values.size(), 3);
    QVERIFY(!listener.values.at(2).exists());
    QVERIFY(!listener.completion);
}

// listen delivers nothing before returning; the first snapshot comes later through the event loop,
// which QTRY_COMPARE runs.
void LocalDatabaseTest::listenerFirstSnapshotIsAsynchronous()
{
    m_db->setDocument(CollectionPath(u"c"_s).document(u"d"_s), {{u"x"_s, true}});
    Reactive::Recorder listener(m_db->listen(Query(CollectionPath(u"c"_s))));
    QCOMPARE(listener.values.size(), 0);
    QTRY_COMPARE(listener.values.size(), 1);
    QCOMPARE(ids(listener.values.at(0)), QStringList{u"d"_s});

    // An empty result is a snapshot too.
    Reactive::Recorder empty(m_db->listen(Query(CollectionPath(u"nothing"_s))));
    QTRY_COMPARE(empty.values.size(), 1);
    QVERIFY(empty.values.at(0).documents.isEmpty());
}

// A query listener gets one snapshot per change to its result. Rewriting the same content adds
// none, and a document leaving the result counts as a change.
void LocalDatabaseTest::listenerGetsOneSnapshotPerChange()
{
    const CollectionPath albums(u"albums"_s);
    Reactive::Recorder listener(
        m_db->listen(Query(albums).whereEqualTo(u"user_id"_s, u"u1"_s).orderBy(u"created_at"_s, Query::Direction::Descending)));
    QTRY_COMPARE(listener.values.size(), 1);
    m_db->setDocument(albums.document(u"a1"_s), {{u"user_id"_s, u"u1"_s}, {u"created_at"_s, Timestamp{1, 0}}});
    QTRY_COMPARE(listener.values.size(), 2);
    m_db->setDocument(albums.document(u"a2"_s), {{u"user_id"_s, u"u1"_s}, {u"created_at"_s, Timestamp{2, 0}}});
    QTRY_COMPARE(listener.values.size(), 3);
    // The result follows the descending created_at order: a2 (2 s) before a1 (1 s).
    QCOMPARE(ids(listener.values.at(2)), (QStringList{u"a2"_s, u"a1"_s}));
    // The same content again changes nothing.
    m_db->setDocument(albums.document(u"a2"_s), {{u"user_id"_s, u"u1"_s}, {u"created_at"_s, Timestamp{2, 0}}});
    // Moving a document out of the result is a change.
    m_db->setDocument(albums.document(u"a1"_s), {{u"user_id"_s, u"u2"_s}, {u"created_at"_s, Timestamp{1, 0}}});
    // Only the change that moved a1 out led to a new snapshot, making four in all.
    QTRY_COMPARE(listener.values.size(), 4);
    QCOMPARE(ids(listener.values.at(3)), QStringList{u"a2"_s});
    // Leaves time for a late snapshot from the unchanged rewrite; the count stays at four.
    QTest::qWait(20);
    QCOMPARE(listener.values.size(), 4);
}

// Walks a query with limit 3 through changes that move documents across the cut. After each change
// the listener must end on what a fresh read returns.
void LocalDatabaseTest::limitedListenerBackfills()
{
    // A listener's result after a change must equal a fresh read, also across the limit's cut.
    const CollectionPath items(u"items"_s);
    const auto add = [&](const QString &id, qint64 rank, const QString &owner = u"u"_s) {
        m_db->setDocument(items.document(id), {{u"owner"_s, owner}, {u"rank"_s, rank}});
    };
    // d0 to d4 get ranks 0 to 4, so the first result is d0, d1, d2.
    for (int i = 0; i < 5; ++i)
        add(u"d%1"_s.arg(i), i);
    const Query query = Query(items).whereEqualTo(u"owner"_s, u"u"_s).orderBy(u"rank"_s).limit(3);
    Reactive::Recorder live(m_db->listen(query));
    QTRY_COMPARE(live.values.size(), size_t(1));
    // Applies a change, waits until the listener's latest snapshot has the expected ids, then
    // checks that it equals a fresh read.
    const auto step = [&](const std::function<void()> &change, const QStringList &expected) {
        change();
        QTRY_COMPARE(ids(live.values.back()), expected);
        QCOMPARE(live.values.back(), m_db->documents(query));
    };
    // Removing d0 pulls d3 in from behind the cut.
    step([&] { m_db->deleteDocument(items.document(u"d0"_s)); }, {u"d1"_s, u"d2"_s, u"d3"_s});
    // Moving d2 to rank 9 pushes it out and pulls d4 in.
    step([&] { add(u"d2"_s, 9); }, {u"d1"_s, u"d3"_s, u"d4"_s});
    // A new e at rank 0 enters first and pushes d4 out again.
    step([&] { add(u"e"_s, 0); }, {u"e"_s, u"d1"_s, u"d3"_s});
    // Giving d1 another owner drops it from the filter, so d4 returns.
    step([&] { add(u"d1"_s, 1, u"other"_s); }, {u"e"_s, u"d3"_s, u"d4"_s});
    const auto count = live.values.size();
    add(u"z"_s, 99); // behind the cut: no new snapshot
    QTest::qWait(20);
    // No snapshot was added for a write past the cut.
    QCOMPARE(live.values.size(), count);
}

// Writes from a worker thread reach a listener created on the test thread. The listener may
// combine changes, but never delivers more snapshots than changes.
void LocalDatabaseTest::workerWritesReachListeners()
{
    const CollectionPath items(u"items"_s);
    Reactive::Recorder listener(m_db->listen(Query(items)));
    QTRY_COMPARE(listener.values.size(), 1);
    auto *db = m_db.get();
    // The lambda captures the raw pointer and a copy of the path, since it runs on another thread.
    auto future = QtConcurrent::run([db, items] {
        for (int i = 0; i < 20; ++i)
            db->setDocument(items.document(u"i%1"_s.arg(i, 2, 10, QChar(u'0'))), {{u"n"_s, qint64(i)}});
    });
    QTRY_VERIFY(future.isFinished());
    QTRY_COMPARE(listener.values.back().documents.size(), 20);
    // One first snapshot plus at most one per write gives 21.
    QVERIFY(listener.values.size() <= 21);
}

// A write re-evaluates only the listeners whose filters its old or new data matches.
// evaluationCount counts those evaluations.
void LocalDatabaseTest::unrelatedWritesDoNotReevaluate()
{
    const CollectionPath generations(u"generations"_s);
    Reactive::Recorder mine(m_db->listen(Query(generations).whereEqualTo(u"user_id"_s, u"u1"_s)));
    Reactive::Recorder theirs(m_db->listen(Query(generations).whereEqualTo(u"user_id"_s, u"u2"_s)));
    Reactive::Recorder other(m_db->listen(Query(CollectionPath(u"albums"_s))));
    QTRY_COMPARE(mine.values.size(), 1);
    QTRY_COMPARE(theirs.values.size(), 1);
    QTRY_COMPARE(other.values.size(), 1);
    // Counting starts after every listener has its first snapshot.
    const quint64 before = m_db->evaluationCount();
    m_db->setDocument(generations.document(u"g1"_s), {{u"user_id"_s, u"u1"_s}});
    QTRY_COMPARE(mine.values.size(), 2);
    // g1 with user u1 matches only the "mine" filter, so exactly one evaluation ran.
    QCOMPARE(m_db->evaluationCount() - before, quint64(1));
    // Moving it to another user re-evaluates both owners, still not the albums listener.
    m_db->setDocument(generations.document(u"g1"_s), {{u"user_id"_s, u"u2"_s}});
    QTRY_COMPARE(theirs.values.size(), 2);
    QTRY_COMPARE(mine.values.size(), 3);
    // The move touched u1 through the old data and u2 through the new, adding two evaluations for
    // three in all; the albums listener was not evaluated.
    QCOMPARE(m_db->evaluationCount() - before, quint64(3));
    QCOMPARE(other.values.size(), 1);
}

// Cancelling from inside the callback ends delivery and removes the listener.
void LocalDatabaseTest::cancelInsideCallbackStopsDelivery()
{
    const CollectionPath items(u"items"_s);
    int calls = 0;
    Reactive::Cancellable subscription;
    // The callback captures subscription by reference. This works because the first snapshot
    // arrives only through the event loop, after this assignment.
    subscription = m_db->listen(Query(items)).sink([&](const QuerySnapshot &) {
        ++calls;
        subscription.cancel();
    });
    QTRY_COMPARE(calls, 1);
    // The listener is gone from the database, not only muted.
    QTRY_COMPARE(m_db->listenerCount(), 0);
    m_db->setDocument(items.document(u"a"_s), {{u"n"_s, qint64(1)}});
    QTest::qWait(20);
    // A later write reaches no callback.
    QCOMPARE(calls, 1);
}

// A snapshot already queued when the subscription is cancelled is never delivered. A publisher
// that was never subscribed also leaves no listener behind.
void LocalDatabaseTest::queuedSnapshotDroppedAfterCancel()
{
    const CollectionPath items(u"items"_s);
    int calls = 0;
    auto subscription = m_db->listen(Query(items)).sink([&](const QuerySnapshot &) { ++calls; });
    QTRY_COMPARE(calls, 1);
    // The write queues a snapshot that the event loop has not delivered yet.
    m_db->setDocument(items.document(u"a"_s), {{u"n"_s, qint64(1)}}); // its snapshot is now queued
    subscription.cancel();
    // Runs the event loop so a wrongly delivered snapshot would show up in calls.
    QTest::qWait(20);
    QCOMPARE(calls, 1);
    QCOMPARE(m_db->listenerCount(), 0);

    // A publisher dropped before anyone subscribed removes its listener too.
    {
        // Dropped at the closing brace without anyone subscribing.
        auto unused = m_db->listen(Query(items));
    }
    // QTRY_COMPARE because the removal may happen later, through the event loop.
    QTRY_COMPARE(m_db->listenerCount(), 0);
}

// Four workers on two database instances over the same file each append 25 entries to one array
// with updateDocument. Any lost update would leave fewer than 100.
void LocalDatabaseTest::concurrentUpdatesAreAtomic()
{
    const auto path = CollectionPath(u"albums"_s).document(u"a1"_s);
    m_db->setDocument(path, {{u"image_urls"_s, ValueArray{}}});
    LocalDatabase second(m_dir.path()); // another writer on the same file
    // Each worker reads the current array, adds its own "w<worker>-<i>" entry and writes the
    // result back. Atomic updates are needed for all entries to survive.
    const auto append = [path](Database *db, int worker) {
        for (int i = 0; i < 25; ++i) {
            db->updateDocument(path, [&](const std::optional<FieldMap> &current) -> std::optional<FieldMap> {
                FieldMap next = current.value_or(FieldMap{});
                auto urls = next.value(u"image_urls"_s).toArray();
                urls.append(u"w%1-%2"_s.arg(worker).arg(i));
                next.insert(u"image_urls"_s, urls);
                return next;
            });
        }
    };
    QList<QFuture<void>> workers;
    for (int w = 0; w < 4; ++w)
        workers.append(QtConcurrent::run(append, w % 2 ? &second : static_cast<Database *>(m_db.get()), w));
    for (auto &f : workers)
        f.waitForFinished();
    // 4 workers × 25 appends = 100 entries.
    QCOMPARE(m_db->document(path).data->value(u"image_urls"_s).toArray().size(), 100);

    // Leaving the document alone writes nothing.
    QVERIFY(!m_db->updateDocument(path, [](const auto &) { return std::optional<FieldMap>(); }));
    QCOMPARE(m_db->document(path).data->value(u"image_urls"_s).toArray().size(), 100);
}

// A mutation that calls back into the same database throws a ServiceError, applies nothing and
// leaves the database usable.
void LocalDatabaseTest::mutationCannotCallDatabase()
{
    const auto path = CollectionPath(u"c"_s).document(u"d"_s);
    auto *db = m_db.get();
    QVERIFY_THROWS_EXCEPTION(ServiceError, m_db->updateDocument(path, [db, path](const auto &) {
        // This call happens while updateDocument holds the write lock, so it throws.
        db->setDocument(path, {{u"x"_s, true}});
        return std::optional<FieldMap>(FieldMap{});
    }));
    QVERIFY(!m_db->document(path).exists());
    m_db->setDocument(path, {{u"x"_s, false}}); // the lock was released
}

// Starts this executable with --child, the mode and the folder. It reads stdout until the child
// prints `signal`, then kills it with SIGKILL, which allows no cleanup, much like a crash.
void LocalDatabaseTest::killChildWhile(const QString &mode, const QByteArray &signal)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {u"--child"_s, mode, m_dir.path()});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    while (!out.contains(signal)) {
        // Each wait allows 10 seconds; failing it returns from this helper only.
        QVERIFY2(child.waitForReadyRead(10'000), "the child did not start writing");
        out += child.readAllStandardOutput();
    }
    // In loop mode the child keeps writing for another 150 ms, so the kill lands in the middle of
    // writes rather than right at the marker.
    if (mode == u"loop")
        QTest::qWait(150);
    ::kill(pid_t(child.processId()), SIGKILL);
    // Waits for the killed child to be reaped before the caller reopens the file.
    QVERIFY(child.waitForFinished());
}

// A transaction killed before it commits leaves every earlier document and its index rows in
// place, and the file stays writable.
void LocalDatabaseTest::survivesKilledTransaction()
{
    const CollectionPath items(u"items"_s);
    for (int i = 0; i < 200; ++i)
        m_db->setDocument(items.document(u"d%1"_s.arg(i)), {{u"tag"_s, u"kept"_s}, {u"n"_s, qint64(i)}});
    // Closes the file so the child is its only user.
    m_db.reset();
    killChildWhile(u"raw"_s, "inside");

    m_db = std::make_unique<LocalDatabase>(m_dir.path());
    // All 200 documents are still found through the tag index, although the killed transaction had
    // emptied field_index.
    QCOMPARE(m_db->documents(Query(items).whereEqualTo(u"tag"_s, u"kept"_s)).documents.size(), 200);
    // Data rewritten by the killed UPDATE reads back as it was before.
    QCOMPARE(m_db->document(items.document(u"d7"_s)).data->value(u"n"_s), Value(qint64(7)));
    m_db->setDocument(items.document(u"after"_s), {{u"tag"_s, u"kept"_s}});
    // A new write after recovery is indexed beside the 200 old documents.
    QCOMPARE(m_db->documents(Query(items).whereEqualTo(u"tag"_s, u"kept"_s)).documents.size(), 201);
}

// After a writer is killed mid-loop, every document holds fields from a single write and the index
// matches them. SQLite's own integrity check passes.
void LocalDatabaseTest::survivesKilledWriter()
{
    m_db.reset();
    killChildWhile(u"loop"_s, "writing");

    m_db = std::make_unique<LocalDatabase>(m_dir.path());
    const CollectionPath items(u"items"_s);
    const auto all = m_db->documents(Query(items));
    QCOMPARE(all.documents.size(), 50);
    const auto even = m_db->documents(Query(items).whereEqualTo(u"tag"_s, u"even"_s));
    const auto odd = m_db->documents(Query(items).whereEqualTo(u"tag"_s, u"odd"_s));
    // Every document sits in exactly one of the two tag lists.
    QCOMPARE(even.documents.size() + odd.documents.size(), 50);
    for (const auto &doc : all.documents) {
        const qint64 n = doc.data->value(u"n"_s).toInteger();
        // Tag and n come from the same write only if its parity matches.
        QCOMPARE(doc.data->value(u"tag"_s), Value(n % 2 ? u"odd"_s : u"even"_s));
        QCOMPARE(doc.data->value(u"payload"_s).toString().size(), 2000);
    }
    sqlite3 *raw = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(m_db->filePath()).constData(), &raw), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &stmt, nullptr);
    QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))), QByteArray("ok"));
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
}

// FakeDatabase fails the next call of a chosen operation with a given error, counts calls, passes
// the rest to its inner database and can end every listener with an error.
void LocalDatabaseTest::fakeInjectsFailures()
{
    FakeDatabase fake;
    const auto path = CollectionPath(u"c"_s).document(u"d"_s);
    // Only the next write fails; the following one goes through.
    fake.failNext(FakeDatabase::Operation::Write, ServiceError(u"Permission denied."_s, u"database"_s, 7));
    QVERIFY_THROWS_EXCEPTION(ServiceError, fake.setDocument(path, {{u"x"_s, true}}));
    // The failed write did not reach the inner database.
    QVERIFY(!fake.inner().document(path).exists());
    fake.setDocument(path, {{u"x"_s, true}});
    // Both writes are counted, the failed one included.
    QCOMPARE(fake.calls(FakeDatabase::Operation::Write), 2);

    Reactive::Recorder live(fake.listen(path));
    QTRY_COMPARE(live.values.size(), 1);
    fake.failListeners(ServiceError(u"Listener broke."_s));
    // The listener ended with the given error.
    QVERIFY(live.completion && *live.completion);
    QCOMPARE(live.completion->value().description(), u"Listener broke."_s);
    fake.setDocument(path, {{u"x"_s, false}});
    QTest::qWait(20);
    // After failing, the listener gets no further snapshots.
    QCOMPARE(live.values.size(), 1);

    fake.failNext(FakeDatabase::Operation::Listen, ServiceError(u"Query refused."_s));
    Reactive::Recorder refused(fake.listen(Query(CollectionPath(u"c"_s))));
    // The refusal does not arrive during listen itself but later, through the event loop.
    QVERIFY(!refused.completion);
    QTRY_VERIFY(refused.completion.has_value());
    // A refused listener ends without a single snapshot.
    QVERIFY(refused.values.empty());
}

// With exactly "--child <mode> <folder>" it runs runChild instead of the tests, and never creates
// a QCoreApplication.
int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // The application object gives the event loop that QTRY waits, listeners and queued snapshots
    // use.
    QCoreApplication app(argc, argv);
    LocalDatabaseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LocalDatabaseTest.moc"
