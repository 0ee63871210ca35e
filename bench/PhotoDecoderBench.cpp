// The photo decoder's checked decode beside Qt's own decoding of the same bytes, per format, in
// the same run and interleaved: a photo-like 1024 x 1024 picture as a JPEG (sequential and
// progressive), a PNG and a BMP, each read from memory. Wall time: a sequential JPEG's exact
// check runs on another thread beside its libjpeg pass, so that check alone and the CPU time of
// every thread of the checked decode are printed too.

#include "Platform/Photos/PhotoDecoder.h"
#include "Platform/Photos/PhotoDecoderFormats.h"
#include "bench/BenchFigure.h"
#include "bench/BenchPhotos.h"
#include "bench/Interleaved.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>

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

QImage bareDecode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PhotoDecoder::installAllocationLimit();
    constexpr int rounds = 40;
    const PhotoDecoder decoder;
    std::printf("photo decoder beside QImageReader decoding the same 1024 x 1024 picture from memory, "
                "medians of %d interleaved rounds:\n",
                rounds);
    for (size_t i = 0; i < samples().size(); ++i) {
        const Sample &sample = samples().at(i);
        bool sound = true;
        std::vector<std::function<void()>> work{
            [&] { sound = !bareDecode(sample.bytes).isNull() && sound; },
            [&] { sound = !decoder.decode(sample.bytes).bitmap.isNull() && sound; },
        };
        if (i == 0) {
            work.push_back([&] {
                sound = PhotoFormats::checkJpegScans(sample.bytes) == PhotoFormats::JpegScanCheck::Sound && sound;
            });
        }
        const std::vector<Bench::Timing> timing = Bench::interleaved(rounds, work);
        if (!sound) {
            std::fprintf(stderr, "the %s does not decode\n", sample.name);
            return 1;
        }
        const std::string what = std::string("photo decoder: checked decode, ") + sample.name;
        Bench::printFigure(what.c_str(), timing[1].wall, "QImageReader decode", timing[0].wall,
                           i == 0 ? "1.3x the bare decode" : "-");
        if (i == 0) {
            Bench::printFigure("photo decoder: checked decode, jpeg, CPU time of all threads", timing[1].cpu,
                               "QImageReader decode's CPU time", timing[0].cpu);
            Bench::printFigure("photo decoder: a sequential JPEG's exact check alone", timing[2].wall,
                               "QImageReader decode", timing[0].wall);
        }
    }
    return 0;
}
