// The database under the app's heaviest feed: a generations collection of 100,000 documents
// owned by 1,000 users. Measures the newest-300 query of one user with decoding, the time from a
// write to the writer's live snapshot while other users' listeners are live, and opening the
// database (its index check standing, or made again in full). Beside them, in the same run, bare
// SQLite over the same rows kept as a plain table with an index on (user_id, created_at): one
// prepared statement reading the newest 300 into plain structs, one committed insert of a row;
// and a bare connection reading every row of the database's two tables.

#include "Core/Models/Generation.h"
#include "Core/Services/FirestoreService.h"
#include "Orbanix/Logger.h"
#include "Orbanix/Utilities.h"
#include "Platform/Cloud/Database/LocalDatabase.h"
#include "Platform/Telemetry/CrashReporter.h"
#include "bench/BenchFigure.h"
#include "bench/TimingReporter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace Cloud;

namespace {

// Fill sizes shared by every benchmark: the first 400 documents belong to measuredUser, the rest
// to the other 999 users.
constexpr int documentCount = 100'000;
constexpr int userCount = 1'000;
// With more documents than the limit, the LIMIT 300 really cuts, so both reads return exactly 300
// and bareNewestStatement can check that count.
constexpr int measuredUserDocuments = 400; // more than the feed's limit of 300
const QString measuredUser = u"user-0000"_s;

// userId(7) gives "user-0007"; userId(0) equals measuredUser.
QString userId(int i) { return u"user-%1"_s.arg(i, 4, 10, QChar(u'0')); }

// Fields derived from the seconds: 1,600,000,037 gives nanoseconds 37 * 1000 = 37,000, theme id
// "theme-37" (seconds % 40), and featured false (not a multiple of 7); the four URLs are built
// from the id.
FieldMap generation(const QString &id, const QString &user, qint64 seconds)
{
    ValueArray urls;
    for (int i = 0; i < 4; ++i)
        urls.append(u"https://images.example/%1/%2.jpeg"_s.arg(id).arg(i));
    return {{u"album_id"_s, u"album-"_s + user},
            {u"created_at"_s, Timestamp{seconds, int(seconds % 1000) * 1000}},
            {u"id"_s, id},
            {u"output_image_urls"_s, urls},
            {u"status"_s, u"success"_s},
            {u"theme_id"_s, u"theme-%1"_s.arg(seconds % 40)},
            {u"theme_name"_s, u"Theme"_s},
            {u"user_id"_s, user},
            {u"featured"_s, seconds % 7 == 0}};
}

// Drops every error; it exists only to build the Logger that FirestoreService takes in
// writeToSnapshot.
struct NullCrashReporter : CrashReporter
{
    void recordError(const QString &, int, const QString &) override {}
};

/// The same generations as rows of a plain table, read and written with sqlite3 alone.
class BareTable
{
public:
    // Any failure here ends the process through qFatal, so every later method works on valid
    // handles.
    explicit BareTable(const QString &path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) != SQLITE_OK)
            qFatal("the bare database could not be opened");
        // WAL with synchronous NORMAL does not sync the disk on every commit, which sets the cost
        // that bareInsert measures.
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = NORMAL");
        exec("CREATE TABLE generations (id TEXT PRIMARY KEY, user_id TEXT NOT NULL, created_seconds INTEGER NOT NULL,"
             " created_nanos INTEGER NOT NULL, album_id TEXT, status TEXT, theme_id TEXT, theme_name TEXT,"
             " featured INTEGER, output_image_urls TEXT)");
        // The index columns follow newest's WHERE and ORDER BY, so SQLite can read one user's rows
        // already newest first and stop at the limit.
        exec("CREATE INDEX generations_by_user ON generations (user_id, created_seconds DESC, created_nanos DESC)");
        // An insert with an id already stored replaces that row instead of failing.
        m_insert = prepare("INSERT OR REPLACE INTO generations VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        m_newest = prepare("SELECT id, user_id, created_seconds, created_nanos, album_id, status, theme_id, theme_name,"
                           " featured, output_image_urls FROM generations WHERE user_id = ?"
                           " ORDER BY created_seconds DESC, created_nanos DESC LIMIT ?");
    }
    // Statements are finalised before the connection is closed; sqlite3_close refuses a connection
    // that still has unfinalised statements.
    ~BareTable()
    {
        sqlite3_finalize(m_insert);
        sqlite3_finalize(m_newest);
        sqlite3_close(m_db);
    }

    void exec(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("bare SQLite: %s", sqlite3_errmsg(m_db));
    }

    /// Stores one document's fields as a row.
    void insert(const FieldMap &fields)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes while binding, which is needed because utf8
        // is destroyed when the lambda returns.
        const auto text = [&](int column, const QString &value) {
            const QByteArray utf8 = value.toUtf8();
            sqlite3_bind_text(m_insert, column, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        };
        const Timestamp created = fields.value(u"created_at"_s).toTimestamp();
        QStringList urls;
        for (const Value &url : fields.value(u"output_image_urls"_s).toArray())
            urls.append(url.toString());
        text(1, fields.value(u"id"_s).toString());
        text(2, fields.value(u"user_id"_s).toString());
        sqlite3_bind_int64(m_insert, 3, created.seconds);
        sqlite3_bind_int(m_insert, 4, created.nanoseconds);
        text(5, fields.value(u"album_id"_s).toString());
        text(6, fields.value(u"status"_s).toString());
        text(7, fields.value(u"theme_id"_s).toString());
        text(8, fields.value(u"theme_name"_s).toString());
        sqlite3_bind_int(m_insert, 9, fields.value(u"featured"_s).toBool() ? 1 : 0);
        // The URLs share one column, joined by newlines; newest splits them back, skipping empty
        // parts, so an empty list comes back empty.
        text(10, urls.join(u'\n'));
        if (sqlite3_step(m_insert) != SQLITE_DONE)
            qFatal("bare SQLite: %s", sqlite3_errmsg(m_db));
        // Resetting lets the next insert step the same prepared statement again; each call binds
        // all ten columns afresh.
        sqlite3_reset(m_insert);
    }

    // The bare counterpart of a decoded Generation, filled straight from the columns.
    struct Row
    {
        QString id, userId, albumId, status, themeId, themeName;
        qint64 seconds = 0;
        int nanos = 0;
        bool featured = false;
        QList<QUrl> outputImageUrls;
    };

    /// The newest `limit` rows of `user`, newest first.
    QList<Row> newest(const QString &user, int limit)
    {
        const QByteArray utf8 = user.toUtf8();
        // SQLITE_STATIC is enough: utf8 outlives every step of this call, and the next call binds
        // again before stepping.
        sqlite3_bind_text(m_newest, 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_newest, 2, limit);
        const auto text = [this](int column) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_newest, column)),
                                     sqlite3_column_bytes(m_newest, column));
        };
        QList<Row> rows;
        while (sqlite3_step(m_newest) == SQLITE_ROW) {
            // Aggregate order: id, userId, albumId, status, themeId, themeName come from columns
            // 0, 1, 4, 5, 6, 7, then seconds, nanos and featured from 2, 3, 8.
            Row row{text(0), text(1), text(4), text(5), text(6), text(7), sqlite3_column_int64(m_newest, 2), sqlite3_column_int(m_newest, 3), sqlite3_column_int(m_newest, 8) != 0, {}};
            for (const QString &url : text(9).split(u'\n', Qt::SkipEmptyParts))
                row.outputImageUrls.append(QUrl(url));
            rows.append(std::move(row));
        }
        // The loop stops on the first step that is not a row; the rows read until then are
        // returned, and the reset readies the statement for the next call.
        sqlite3_reset(m_newest);
        return rows;
    }

private:
    // A length of -1 makes SQLite read sql up to its terminating NUL.
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            qFatal("bare SQLite: %s", sqlite3_errmsg(m_db));
        return stmt;
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_insert = nullptr;
    sqlite3_stmt *m_newest = nullptr;
};

/// One filled database for every benchmark of the run, and the same rows in a bare table.
struct Fixture
{
    // Declared before db and bare, so the folder is created first and removed last, after both
    // connections have closed.
    QTemporaryDir folder;
    std::unique_ptr<LocalDatabase> db;
    std::unique_ptr<BareTable> bare;
    // Above every filled created_at, whose largest is 1,600,000,000 + 89,999,999; writeToSnapshot
    // and bareInsert both advance it, so each new write is the newest of its user.
    qint64 nextSecond = 2'000'000'000;

    // Filled on the first call only; main calls it before the benchmarks so the fill is not timed.
    static Fixture &get()
    {
        static Fixture fixture;
        return fixture;
    }

private:
    Fixture()
    {
        db = std::make_unique<LocalDatabase>(folder.path());
        bare = std::make_unique<BareTable>(folder.filePath(u"bare.sqlite"_s));
        QElapsedTimer timer;
        timer.start();
        const CollectionPath generations(u"generations"_s);
        QList<std::pair<DocumentPath, FieldMap>> batch;
        bare->exec("BEGIN");
        for (int i = 0; i < documentCount; ++i) {
            // The measured user's documents first, then the others round-robin.
            const QString user = i < measuredUserDocuments ? measuredUser : userId(1 + i % (userCount - 1));
            const QString id = u"gen-%1"_s.arg(i, 6, 10, QChar(u'0'));
            // created_at = 1,600,000,000 + (i * 37) % 90,000,000: i = 1 gives 1,600,000,037.
            batch.append({generations.document(id), generation(id, user, 1'600'000'000 + qint64(i) * 37 % 90'000'000)});
            // The bare table gets every row inside one open transaction, while the database gets
            // batches of 5,000; std::exchange hands the batch over and leaves it empty.
            bare->insert(batch.last().second);
            if (batch.size() == 5'000)
                db->setDocuments(std::exchange(batch, {}));
        }
        // Writes whatever is left; with 100,000 documents in batches of 5,000 this list is empty.
        db->setDocuments(batch);
        bare->exec("COMMIT");
        QCoreApplication::processEvents(); // no listeners yet: drops the queued changes
        std::printf("filled %d generations of %d users in %.1f s\n", documentCount, userCount, timer.elapsed() / 1000.0);
    }
};

// Times one query (user equals measuredUser, created_at descending, limit 300) plus decoding each
// document into a Generation.
void newestQueryWithDecoding(benchmark::State &state)
{
    auto &f = Fixture::get();
    const auto decoder = Orbanix::snakeCaseDecoder();
    const auto query = Query(CollectionPath(u"generations"_s))
                           .whereEqualTo(u"user_id"_s, measuredUser)
                           .orderBy(u"created_at"_s, Query::Direction::Descending)
                           .limit(300);
    qsizetype count = 0;
    for (auto _ : state) {
        QList<Generation> records;
        for (const auto &doc : f.db->documents(query).documents)
            records.append(decoder.decode<Generation>(*doc.data));
        count = records.size();
        // DoNotOptimize keeps the decoded list from being dropped as unused.
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = double(count);
}
BENCHMARK(newestQueryWithDecoding)->Unit(benchmark::kMillisecond)->UseRealTime();

void bareNewestStatement(benchmark::State &state)
{
    auto &f = Fixture::get();
    qsizetype count = 0;
    for (auto _ : state) {
        const auto rows = f.bare->newest(measuredUser, 300);
        count = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["records"] = double(count);
    // Fewer than 300 rows would compare unequal work with the database's read, so the run is
    // marked as an error.
    if (count != 300)
        state.SkipWithError("the bare statement did not read 300 rows");
}
BENCHMARK(bareNewestStatement)->Unit(benchmark::kMillisecond)->UseRealTime();

// Measures a write until the measured user's listener receives a snapshot whose first generation
// is the new one, while 20 other users' listeners are live.
void writeToSnapshot(benchmark::State &state)
{
    auto &f = Fixture::get();
    NullCrashReporter reporter;
    Logger logger(reporter);
    FirestoreService service(*f.db, logger);

    Reactive::CancellableSet others;
    int otherSnapshots = 0;
    // Listeners for users 37, 74, … 740, each counting the snapshots it receives.
    for (int i = 1; i <= 20; ++i)
        others.insert(service.generationsPublisher(userId(i * 37)).sink([&](const QList<Generation> &) { ++otherSnapshots; }));
    QList<Generation> latest;
    int writerSnapshots = 0;
    auto writer = service.generationsPublisher(measuredUser).sink([&](const QList<Generation> &list) {
        latest = list;
        ++writerSnapshots;
    });
    // Waits for every first snapshot before timing, then clears the count so only snapshots caused
    // by writes are reported.
    while (writerSnapshots == 0 || otherSnapshots < 20)
        QCoreApplication::processEvents();
    otherSnapshots = 0;

    const CollectionPath generations(u"generations"_s);
    // Taken before the loop so the counter gives re-evaluations per write; std::max avoids a
    // division by zero when no iteration ran.
    const quint64 evaluationsBefore = f.db->evaluationCount();
    int writes = 0;
    for (auto _ : state) {
        const QString id = u"new-%1"_s.arg(writes++, 6, 10, QChar(u'0'));
        const int seen = writerSnapshots;
        f.db->setDocument(generations.document(id), generation(id, measuredUser, f.nextSecond++));
        // Runs the event loop until the writer's sink fires once more; that delivery, not the
        // write, ends the timed step.
        while (writerSnapshots == seen)
            QCoreApplication::processEvents();
        if (latest.isEmpty() || latest.first().id != id)
            state.SkipWithError("the new generation is not at the top of the writer's feed");
    }
    state.counters["listeners_reevaluated_per_write"] =
        double(f.db->evaluationCount() - evaluationsBefore) / std::max(writes, 1);
    // Every write belongs to measuredUser, so this counts snapshots the other 20 listeners
    // received during all writes.
    state.counters["other_users_snapshots"] = double(otherSnapshots);
}
BENCHMARK(writeToSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same document written as one row in its own transaction.
void bareInsert(benchmark::State &state)
{
    auto &f = Fixture::get();
    int writes = 0;
    for (auto _ : state) {
        const QString id = u"bare-%1"_s.arg(writes++, 6, 10, QChar(u'0'));
        // No transaction is open here, so each insert commits on its own; it shares nextSecond
        // with writeToSnapshot so the times never repeat.
        f.bare->insert(generation(id, measuredUser, f.nextSecond++));
    }
}
BENCHMARK(bareInsert)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the filled database, whose index check stands while only the database itself has
// written: the stored check and the schema version are read.
void openWithIndexCheck(benchmark::State &state)
{
    auto &f = Fixture::get();
    for (auto _ : state) {
        // Opens a second LocalDatabase on the folder while the fixture's database stays open, and
        // destroys it at the end of each iteration.
        const LocalDatabase opened(f.folder.path());
        benchmark::DoNotOptimize(&opened);
    }
}
BENCHMARK(openWithIndexCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening it after another program wrote to it (a row rewritten as it was, not timed): both
// tables read once and every row hashed, so damage that keeps the row count is found too.
void openAfterAnotherWriter(benchmark::State &state)
{
    auto &f = Fixture::get();
    const QByteArray file = QFile::encodeName(f.db->filePath());
    for (auto _ : state) {
        // The outside write happens with timing paused, so only the reopening is measured.
        state.PauseTiming();
        sqlite3 *db = nullptr;
        // Setting data to itself leaves the content unchanged but is still a write by another
        // connection.
        if (sqlite3_open(file.constData(), &db) != SQLITE_OK
            || sqlite3_exec(db, "UPDATE documents SET data = data WHERE id = 'gen-000000'", nullptr, nullptr, nullptr)
                != SQLITE_OK)
            qFatal("the other writer could not write");
        sqlite3_close(db);
        state.ResumeTiming();
        const LocalDatabase opened(f.folder.path());
        benchmark::DoNotOptimize(&opened);
    }
}
BENCHMARK(openAfterAnotherWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of any such check: a connection opened and every row of both tables read.
void bareReadOfBothTables(benchmark::State &state)
{
    auto &f = Fixture::get();
    const QByteArray file = QFile::encodeName(f.db->filePath());
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        if (sqlite3_open(file.constData(), &db) != SQLITE_OK)
            qFatal("the database could not be opened");
        sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        rows = 0;
        qint64 bytes = 0;
        for (const char *sql : {"SELECT collection, id, data FROM documents",
                                "SELECT collection, id, field, rank, kind, value FROM field_index"}) {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                // Every column is fetched as a blob and its bytes counted, so the values are read
                // and not only the rows stepped over.
                for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
                    benchmark::DoNotOptimize(sqlite3_column_blob(stmt, column));
                    bytes += sqlite3_column_bytes(stmt, column);
                }
                ++rows;
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        benchmark::DoNotOptimize(bytes);
    }
    // Rows of both tables together, as counted in the last iteration.
    state.counters["rows"] = double(rows);
}
BENCHMARK(bareReadOfBothTables)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Fills the fixture before any benchmark so the fill time falls into none of them.
    Fixture::get();
    Bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names carry "/real_time" because every benchmark here uses UseRealTime.
    const auto time = [&reporter](const char *name) { return reporter.milliseconds(name + std::string("/real_time")); };
    std::printf("\ndatabase (100,000 generations of 1,000 users) beside bare SQLite over the same rows:\n");
    // A figure is printed only when its benchmark reported a positive time.
    if (time("newestQueryWithDecoding") > 0)
        Bench::printFigure("database: newest 300 of one user, read and decoded", time("newestQueryWithDecoding"),
                           "bare sqlite3 statement into structs", time("bareNewestStatement"), "under 10 ms");
    if (time("writeToSnapshot") > 0)
        Bench::printFigure("database: a write until the writer's live snapshot", time("writeToSnapshot"),
                           "bare sqlite3 insert", time("bareInsert"), "under 5 ms");
    if (time("openWithIndexCheck") > 0)
        Bench::printFigure("database: opening, index check of 100,000 documents standing", time("openWithIndexCheck"),
                           "bare sqlite3 reading both tables", time("bareReadOfBothTables"), "under 100 ms");
    // No target is given, so printFigure prints "-".
    if (time("openAfterAnotherWriter") > 0)
        Bench::printFigure("database: opening after another program wrote to it, index checked in full",
                           time("openAfterAnotherWriter"), "bare sqlite3 reading both tables",
                           time("bareReadOfBothTables"));
    benchmark::Shutdown();
    return 0;
}
