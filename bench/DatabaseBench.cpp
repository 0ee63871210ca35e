// The database under the app's heaviest feed: a generations collection of 100,000 documents
// owned by 1,000 users. Measures the newest-300 query of one user with decoding, and the time
// from a write to the writer's live snapshot while other users' listeners are live.

#include "Core/Models/Generation.h"
#include "Core/Services/FirestoreService.h"
#include "Orbanix/Logger.h"
#include "Orbanix/Utilities.h"
#include "Platform/Cloud/Database/LocalDatabase.h"
#include "Platform/Telemetry/CrashReporter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace Cloud;

namespace {

constexpr int documentCount = 100'000;
constexpr int userCount = 1'000;
constexpr int measuredUserDocuments = 400; // more than the feed's limit of 300
const QString measuredUser = u"user-0000"_s;

QString userId(int i) { return u"user-%1"_s.arg(i, 4, 10, QChar(u'0')); }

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

struct NullCrashReporter : CrashReporter
{
    void recordError(const QString &, int, const QString &) override {}
};

/// One filled database for every benchmark of the run.
struct Fixture
{
    QTemporaryDir folder;
    std::unique_ptr<LocalDatabase> db;
    qint64 nextSecond = 2'000'000'000;

    static Fixture &get()
    {
        static Fixture fixture;
        return fixture;
    }

private:
    Fixture()
    {
        db = std::make_unique<LocalDatabase>(folder.path());
        QElapsedTimer timer;
        timer.start();
        const CollectionPath generations(u"generations"_s);
        QList<std::pair<DocumentPath, FieldMap>> batch;
        for (int i = 0; i < documentCount; ++i) {
            // The measured user's documents first, then the others round-robin.
            const QString user = i < measuredUserDocuments ? measuredUser : userId(1 + i % (userCount - 1));
            const QString id = u"gen-%1"_s.arg(i, 6, 10, QChar(u'0'));
            batch.append({generations.document(id), generation(id, user, 1'600'000'000 + qint64(i) * 37 % 90'000'000)});
            if (batch.size() == 5'000)
                db->setDocuments(std::exchange(batch, {}));
        }
        db->setDocuments(batch);
        QCoreApplication::processEvents(); // no listeners yet: drops the queued changes
        std::printf("filled %d generations of %d users in %.1f s\n", documentCount, userCount, timer.elapsed() / 1000.0);
    }
};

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
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = double(count);
}
BENCHMARK(newestQueryWithDecoding)->Unit(benchmark::kMillisecond)->UseRealTime();

void writeToSnapshot(benchmark::State &state)
{
    auto &f = Fixture::get();
    NullCrashReporter reporter;
    Logger logger(reporter);
    FirestoreService service(*f.db, logger);

    Reactive::CancellableSet others;
    int otherSnapshots = 0;
    for (int i = 1; i <= 20; ++i)
        others.insert(service.generationsPublisher(userId(i * 37)).sink([&](const QList<Generation> &) { ++otherSnapshots; }));
    QList<Generation> latest;
    int writerSnapshots = 0;
    auto writer = service.generationsPublisher(measuredUser).sink([&](const QList<Generation> &list) {
        latest = list;
        ++writerSnapshots;
    });
    while (writerSnapshots == 0 || otherSnapshots < 20)
        QCoreApplication::processEvents();
    otherSnapshots = 0;

    const CollectionPath generations(u"generations"_s);
    const quint64 evaluationsBefore = f.db->evaluationCount();
    int writes = 0;
    for (auto _ : state) {
        const QString id = u"new-%1"_s.arg(writes++, 6, 10, QChar(u'0'));
        const int seen = writerSnapshots;
        f.db->setDocument(generations.document(id), generation(id, measuredUser, f.nextSecond++));
        while (writerSnapshots == seen)
            QCoreApplication::processEvents();
        if (latest.isEmpty() || latest.first().id != id)
            state.SkipWithError("the new generation is not at the top of the writer's feed");
    }
    state.counters["listeners_reevaluated_per_write"] =
        double(f.db->evaluationCount() - evaluationsBefore) / std::max(writes, 1);
    state.counters["other_users_snapshots"] = double(otherSnapshots);
}
BENCHMARK(writeToSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Fixture::get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
