// The photo decoder's checked decode beside Qt's own decoding of the same bytes, per format, in
// the same run: a photo-like 1024 x 1024 picture as a JPEG (sequential and progressive), a PNG
// and a BMP, each read from memory. Wall time: a sequential JPEG's exact check runs on another
// thread beside its libjpeg pass, so the figures for that check alone and for the CPU time of
// every thread of the checked decode are printed too.

#include "Platform/Photos/PhotoDecoder.h"
#include "Platform/Photos/PhotoDecoderFormats.h"
#include "bench/BenchFigure.h"
#include "bench/BenchPhotos.h"
#include "bench/TimingReporter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Sample
{
    const char *name;
    QByteArray bytes;
};

QByteArray encode(const QImage &image, const char *format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "jpeg") == 0) {
        writer.setQuality(90);
        writer.setProgressiveScanWrite(progressive);
    }
    writer.write(image);
    return bytes;
}

const std::array<Sample, 4> &samples()
{
    static const std::array<Sample, 4> all = [] {
        const QImage photo = Bench::photoLikeImage(1024, 7);
        return std::array<Sample, 4>{Sample{"jpeg", encode(photo, "jpeg")},
                                     Sample{"progressive jpeg", encode(photo, "jpeg", true)},
                                     Sample{"png", encode(photo, "png")}, Sample{"bmp", encode(photo, "bmp")}};
    }();
    return all;
}

void bareDecode(benchmark::State &state)
{
    const QByteArray bytes = samples().at(size_t(state.range(0))).bytes;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError("the photo does not decode");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(bareDecode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void checkedDecode(benchmark::State &state)
{
    const QByteArray bytes = samples().at(size_t(state.range(0))).bytes;
    const PhotoDecoder decoder;
    for (auto _ : state) {
        QImage image = decoder.decode(bytes).bitmap;
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(checkedDecode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same, timed as the CPU time of every thread of the process.
void checkedDecodeCpu(benchmark::State &state)
{
    checkedDecode(state);
}
BENCHMARK(checkedDecodeCpu)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void bareDecodeCpu(benchmark::State &state)
{
    bareDecode(state);
}
BENCHMARK(bareDecodeCpu)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A sequential JPEG's exact check alone, on the calling thread.
void jpegCheckAlone(benchmark::State &state)
{
    const QByteArray bytes = samples().at(0).bytes;
    for (auto _ : state) {
        if (PhotoFormats::checkJpegScans(bytes) != PhotoFormats::JpegScanCheck::Sound)
            state.SkipWithError("the check refuses the photo");
    }
}
BENCHMARK(jpegCheckAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PhotoDecoder::installAllocationLimit();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    samples();
    Bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nphoto decoder beside QImageReader decoding the same 1024 x 1024 picture from memory:\n");
    for (size_t i = 0; i < samples().size(); ++i) {
        const std::string arg = "/" + std::to_string(i) + "/real_time";
        const double bare = reporter.milliseconds("bareDecode" + arg);
        if (bare <= 0)
            continue;
        const std::string what = std::string("photo decoder: checked decode, ") + samples().at(i).name;
        Bench::printFigure(what.c_str(), reporter.milliseconds("checkedDecode" + arg), "QImageReader decode", bare,
                           i == 0 ? "1.3x the bare decode" : "-");
    }
    const double bareJpeg = reporter.milliseconds("bareDecode/0/real_time");
    if (bareJpeg > 0) {
        Bench::printFigure("photo decoder: a sequential JPEG's exact check alone", reporter.milliseconds("jpegCheckAlone/real_time"),
                           "QImageReader decode", bareJpeg);
    }
    const double bareCpu = reporter.cpuMilliseconds("bareDecodeCpu/0/process_time");
    if (bareCpu > 0) {
        Bench::printFigure("photo decoder: checked decode, jpeg, CPU time of all threads",
                           reporter.cpuMilliseconds("checkedDecodeCpu/0/process_time"), "QImageReader decode's CPU time",
                           bareCpu);
    }
    benchmark::Shutdown();
    return 0;
}
