// The image pipeline beside Qt's own decoding of the same 1024 x 1024 JPEG, in the same run: a
// cold load (read and decode a file), a disk-cache hit (a network image kept on disk, the memory
// cache dropped) and a warm memory-cache hit, each answered through the event loop as callers
// are. Prints each figure's ratio to the bare decode (QImageReader) at the end, and the cold
// load's to the photo path's checked decode (PhotoDecoder), which the pipeline runs.

#include "Platform/Images/ImageFetcher.h"
#include "Platform/Images/ImagePipeline.h"
#include "Platform/Photos/PhotoDecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace Qt::StringLiterals;

namespace {

/// Answers every network address with the same bytes, without a network.
class MemoryFetcher final : public ImageFetcher
{
public:
    explicit MemoryFetcher(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    QCoro::Task<QByteArray> fetch(QUrl, qint64) override { co_return m_bytes; }

private:
    QByteArray m_bytes;
};

/// A photo-like 1024 x 1024 JPEG (gradients and grain), and a pipeline over a fresh cache.
struct Fixture
{
    QTemporaryDir folder;
    QString path;
    QUrl fileUrl;
    QUrl networkUrl = QUrl(u"https://images.example/photo.jpg"_s);
    std::unique_ptr<ImagePipeline> pipeline;

    static Fixture &get()
    {
        static Fixture fixture;
        return fixture;
    }

private:
    Fixture()
    {
        QImage photo(1024, 1024, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < photo.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                const int grain = int(random.bounded(24));
                line[x] = qRgb((x / 4 + grain) % 256, (y / 4 + grain) % 256, ((x + y) / 8 + grain) % 256);
            }
        }
        path = folder.filePath(u"photo.jpg"_s);
        photo.save(path, "JPEG", 90);
        fileUrl = QUrl::fromLocalFile(path);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        ImagePipeline::Options options;
        options.diskCacheFolder = folder.filePath(u"cache"_s);
        pipeline = std::make_unique<ImagePipeline>(options, std::make_unique<MemoryFetcher>(file.readAll()));
    }
};

QImage loadAndWait(ImagePipeline &pipeline, const QUrl &url)
{
    bool done = false;
    QImage image;
    pipeline.loadImage(url, [&](const ImageLoadResult &result) {
        image = result.image;
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return image;
}

void bareDecode(benchmark::State &state)
{
    const QString path = Fixture::get().path;
    for (auto _ : state) {
        QImageReader reader(path);
        QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError("the photo does not decode");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(bareDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The photo path's checked decode, which the pipeline runs: what a cold load cannot go below.
void checkedDecode(benchmark::State &state)
{
    QFile file(Fixture::get().path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const PhotoDecoder decoder;
    for (auto _ : state) {
        QImage image = decoder.decode(bytes).oriented();
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(checkedDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void coldLoad(benchmark::State &state)
{
    auto &f = Fixture::get();
    for (auto _ : state) {
        f.pipeline->removeAllFromMemory();
        if (loadAndWait(*f.pipeline, f.fileUrl).isNull())
            state.SkipWithError("the photo does not load");
    }
}
BENCHMARK(coldLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void diskCacheHit(benchmark::State &state)
{
    auto &f = Fixture::get();
    loadAndWait(*f.pipeline, f.networkUrl); // fetched once, kept on disk
    for (auto _ : state) {
        f.pipeline->removeAllFromMemory();
        if (loadAndWait(*f.pipeline, f.networkUrl).isNull())
            state.SkipWithError("the photo does not load from disk");
    }
}
BENCHMARK(diskCacheHit)->Unit(benchmark::kMillisecond)->UseRealTime();

void memoryCacheHit(benchmark::State &state)
{
    auto &f = Fixture::get();
    loadAndWait(*f.pipeline, f.fileUrl);
    for (auto _ : state) {
        if (loadAndWait(*f.pipeline, f.fileUrl).isNull())
            state.SkipWithError("the photo is not in memory");
    }
}
BENCHMARK(memoryCacheHit)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// The console's report, keeping each benchmark's real time (ms) for the ratios.
class RatioReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const double perIteration = run.real_accumulated_time / double(std::max<benchmark::IterationCount>(run.iterations, 1));
            milliseconds[run.benchmark_name()] = perIteration * 1000;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> milliseconds;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Fixture::get();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto &ms = reporter.milliseconds;
    const auto time = [&ms](const char *name) {
        const auto found = ms.find(name);
        return found == ms.end() ? 0.0 : found->second;
    };
    if (const double bare = time("bareDecode/real_time"); bare > 0) {
        std::printf("\nimage pipeline beside QImageReader (1024 x 1024 JPEG, %.2f ms):\n", bare);
        const double checked = time("checkedDecode/real_time");
        std::printf("  checked decode  %7.3f ms  %.2fx the bare decode (the photo path's checks)\n", checked,
                    checked / bare);
        std::printf("  cold load       %7.3f ms  %.2fx the bare decode (target 1.3x), %.2fx the checked decode\n",
                    time("coldLoad/real_time"), time("coldLoad/real_time") / bare,
                    checked > 0 ? time("coldLoad/real_time") / checked : 0.0);
        std::printf("  disk-cache hit  %7.3f ms  %.2fx the bare decode\n", time("diskCacheHit/real_time"),
                    time("diskCacheHit/real_time") / bare);
        std::printf("  memory hit      %7.4f ms  %.4fx the bare decode (target under 0.1 ms)\n",
                    time("memoryCacheHit/real_time"), time("memoryCacheHit/real_time") / bare);
    }
    Fixture::get().pipeline.reset();
    benchmark::Shutdown();
    return 0;
}
