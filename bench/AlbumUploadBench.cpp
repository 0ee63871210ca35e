// An 8-photo album upload as the app makes it: the hub's uploadAlbum over the real local cloud's
// storage (each 1024 x 1024 crop encoded as JPEG off the GUI thread, then stored with its
// metadata, each file written aside and committed), signed in, the album written beforehand.
// Beside it in the same run, interleaved: the same eight images encoded the same way and written
// to disk with QFile, and the writing alone of the encoded bytes. Medians of the runs.

#include "Core/Flavour/Flavour.h"
#include "bench/BenchAwait.h"
#include "bench/BenchFigure.h"
#include "bench/BenchPhotos.h"
#include "tests/Support/LocalCoreGraph.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int Runs = 7;
constexpr int Photos = 8;

QByteArray jpeg(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 70); // the app's upload quality
    return data;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("the bare write failed");
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double since(const QElapsedTimer &clock) { return double(clock.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    LocalCoreGraph core(folder.filePath(u"cloud"_s), Cloud::BackendOptions{},
                        Bundle(bundlePrefix(Flavour::Quovix) + u".ios"_s));
    if (!Bench::await(core.hub.prepareUser()) || !core.auth.userId())
        qFatal("nobody could sign in");

    AlbumBuilder builder;
    builder.albumClass = u"human"_s;
    builder.name = u"Bench"_s;
    for (int i = 0; i < Photos; ++i) {
        PhotosPickerItem picker;
        picker.itemIdentifier = u"/photos/%1.jpg"_s.arg(i);
        builder.inputImageItems.append({picker, Bench::photoLikeImage(1024, quint32(i + 1)), std::nullopt, std::nullopt});
    }
    QList<QByteArray> encoded;
    for (const AlbumPhotoItem &item : std::as_const(builder.inputImageItems))
        encoded.append(jpeg(*item.uiImage));

    std::vector<double> uploads, bare, writesOnly;
    for (int run = 0; run < Runs; ++run) {
        builder.albumId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        if (!Bench::await(core.hub.setAlbum(builder)))
            qFatal("the album could not be written");
        QElapsedTimer clock;
        clock.start();
        if (!Bench::await(core.hub.uploadAlbum(builder)))
            qFatal("the upload failed");
        uploads.push_back(since(clock));

        const QString bareFolder = folder.filePath(u"bare/%1"_s.arg(run));
        QDir().mkpath(bareFolder);
        clock.restart();
        for (int i = 0; i < Photos; ++i)
            write(u"%1/%2.jpeg"_s.arg(bareFolder).arg(i), jpeg(*builder.inputImageItems.at(i).uiImage));
        bare.push_back(since(clock));

        clock.restart();
        for (int i = 0; i < Photos; ++i)
            write(u"%1/written-%2.jpeg"_s.arg(bareFolder).arg(i), encoded.at(i));
        writesOnly.push_back(since(clock));
    }

    qint64 bytes = 0;
    for (const QByteArray &data : std::as_const(encoded))
        bytes += data.size();
    std::printf("\nalbum upload of %d photos of 1024 x 1024 (%.1f MB of JPEG), %d runs, beside bare Qt: "
                "writing the encoded bytes alone takes %.1f ms\n",
                Photos, double(bytes) / 1e6, Runs, median(writesOnly));
    Bench::printFigure("album upload: 8 photos through the hub to the local cloud's storage (median)", median(uploads),
                       "the same JPEGs encoded and written with QFile", median(bare));
    return 0;
}
