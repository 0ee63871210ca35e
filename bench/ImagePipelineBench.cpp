// The image pipeline beside Qt's own decoding of the same 1024 x 1024 JPEG, in the same run: a
// cold load (read and decode a file), a disk-cache hit (a network image kept on disk, the memory
// cache dropped) and a warm memory-cache hit, each answered through the event loop as callers
// are. Prints each figure beside the bare decode (QImageReader) at the end, the photo path's
// checked decode (PhotoDecoder), which the pipeline runs, among them. The figures measured in
// milliseconds are medians of interleaved rounds of the bare decode and each of them, so that a
// shared machine's drifting load weighs on both alike.

#include "Platform/Images/ImageFetcher.h"
#include "Platform/Images/ImagePipeline.h"
#include "Platform/Photos/PhotoDecoder.h"
#include "bench/BenchFigure.h"
#include "bench/BenchPhotos.h"
#include "bench/Interleaved.h"
#include "bench/TimingReporter.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

/// Answers every network address with the same bytes, without a network.
class MemoryFetcher final : public ImageFetcher
{
public:
    explicit MemoryFetcher(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {}
    QCoro::Task<QByteArray> fetch(QUrl, qint64) override { co_return QByteArray(m_bytes); } // a copy: co_return of an lvalue moves from it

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
        const QImage photo = Bench::photoLikeImage(1024, 7);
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Fixture::get();
    Bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto time = [&reporter](const char *name) { return reporter.milliseconds(name + std::string("/real_time")); };
    auto &f = Fixture::get();
    QFile file(f.path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const PhotoDecoder decoder;
    bool sound = true;
    constexpr int rounds = 40;
    const std::vector<Bench::Timing> timing = Bench::interleaved(rounds, {
                                                                             [&] { sound = !QImageReader(f.path).read().isNull() && sound; },
                                                                             [&] { sound = !decoder.decode(bytes).oriented().isNull() && sound; },
                                                                             [&] {
                                                                                 f.pipeline->removeAllFromMemory();
                                                                                 sound = !loadAndWait(*f.pipeline, f.fileUrl).isNull() && sound;
                                                                             },
                                                                             [&] {
                                                                                 f.pipeline->removeAllFromMemory();
                                                                                 sound = !loadAndWait(*f.pipeline, f.networkUrl).isNull() && sound;
                                                                             },
                                                                         });
    if (!sound) {
        std::fprintf(stderr, "the photo does not load\n");
        return 1;
    }
    const double bare = timing[0].wall;
    std::printf("\nimage pipeline beside QImageReader decoding the same 1024 x 1024 JPEG (medians of %d interleaved rounds):\n",
                rounds);
    Bench::printFigure("image pipeline: checked decode (the photo path's checks)", timing[1].wall, "QImageReader decode", bare);
    Bench::printFigure("image pipeline: cold load (read, decode, event loop)", timing[2].wall, "QImageReader decode", bare,
                       "1.3x the bare decode");
    Bench::printFigure("image pipeline: disk-cache hit (memory cache dropped)", timing[3].wall, "QImageReader decode", bare);
    Bench::printFigure("image pipeline: memory-cache hit", time("memoryCacheHit"), "QImageReader decode",
                       time("bareDecode"), "under 0.1 ms");
    Fixture::get().pipeline.reset();
    benchmark::Shutdown();
    return 0;
}
