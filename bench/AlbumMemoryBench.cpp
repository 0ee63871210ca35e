// What an album costs the app in memory, in process: the app's own code path from the pictures
// page to a finished generation over the real local cloud, with the heap set up as the app's
// main() sets it. Eight photo-like JPEGs of 3000 x 2000 to 4000 x 3000 are picked one after the
// other through the pictures page's import and the crop screen's component (decode, preview,
// analysis with the real vision library, crop, 1024 x 1024 scale), the album is written and
// uploaded through the hub, trained, and one generation is asked for and awaited (the back end
// renders its images from the uploaded photos). The resident set is read after the set-up
// (signed in, catalogue loaded: "idle"), with the eight photos in the album, after the flow has
// let the album go, and after the generation, each beside what the album really holds: its
// eight 1024 x 1024 crops. No QML runs here, so the grid's thumbnails and the screens' textures
// are not part of it. Each flavour runs in a process of its own (target: at most 80 MB above
// idle after the album and after the generation).

#include "AlbumCreation/AlbumBuilderModel.h"
#include "AlbumCreation/NewPetPicturesViewMV.h"
#include "Core/Flavour/Flavour.h"
#include "Platform/Memory/ProcessHeap.h"
#include "Platform/Photos/PhotoDecoder.h"
#include "bench/BenchAwait.h"
#include "bench/BenchFigure.h"
#include "bench/BenchMemory.h"
#include "tests/Support/LocalCoreGraph.h"
#include "tests/Support/PhotoImportRoad.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPainter>
#include <QStandardPaths>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <cstring>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int Photos = 8;
constexpr double TargetMB = 80;

/// Runs the event loop until `done` holds (at most `seconds`).
void waitUntil(const std::function<bool()> &done, int seconds = 60)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000)
            qFatal("timed out");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

/// Lets what was posted (releases on workers, listeners' snapshots) run out.
void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

/// A photo-like JPEG of `width` x `height` (gradients, a disc and grain) at camera quality.
void writePhoto(const QString &path, int width, int height, quint32 seed)
{
    QImage photo(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(16));
            line[x] = qRgb((x / 24 + grain + int(seed) * 20) % 256, (y / 16 + grain) % 256, ((x + y) / 40 + grain) % 256);
        }
    }
    QPainter painter(&photo);
    painter.setBrush(QColor::fromHsv(int(seed * 40 % 360), 150, 230));
    painter.drawEllipse(QRect(width / 4, height / 5, width / 2, height * 3 / 5));
    painter.end();
    if (!photo.save(path, "JPEG", 90))
        qFatal("a photo could not be written");
}

int runFlavour(Flavour flavour)
{
    const char *name = flavour == Flavour::Quovix ? "Quovix" : "Brivel";
    QTemporaryDir folder;
    QStringList paths;
    for (int i = 0; i < Photos; ++i) {
        const QString path = folder.filePath(u"photo-%1.jpg"_s.arg(i));
        writePhoto(path, 3000 + (i % 3) * 500, 2000 + (i % 3) * 500, quint32(i + 1));
        paths.append(path);
    }

    Cloud::BackendOptions options;
    options.trainingDelay = std::chrono::milliseconds(200);
    options.generationDelay = std::chrono::milliseconds(300);
    options.remoteConfigSeed = QJsonObject{{u"request_training_per_week"_s, 1}, {u"request_generation_per_week"_s, 1}, {u"album_minimum_images"_s, 3}, {u"version_number_in_review"_s, u""_s}};
    options.subject = flavour == Flavour::Brivel ? Cloud::PortraitSubject::Pet : Cloud::PortraitSubject::Person;
    const Bundle bundle(bundlePrefix(flavour) + u".ios"_s);
    LocalCoreGraph core(folder.filePath(u"cloud"_s), options, bundle);
    waitUntil([&] { return core.configFetched; });
    if (!Bench::await(core.hub.prepareUser()) || !core.auth.userId())
        qFatal("nobody could sign in");
    waitUntil([&] { return core.hub.userAlbums() && core.hub.userGenerations() && core.hub.featuredThemes()
                        && !core.hub.featuredThemes()->isEmpty(); });
    settle();
    const double idle = Bench::residentBytes();

    QString albumId;
    double withAlbum = 0;
    qint64 albumBytes = 0;
    {
        AlbumBuilderModel album;
        NewPetPicturesViewMV page;
        page.setAlbum(&album);
        for (const QString &path : std::as_const(paths)) {
            if (!importThroughCrop(page, album, path))
                qFatal("a photo was not added");
        }
        AlbumBuilder builder = album.builder();
        for (const AlbumPhotoItem &item : std::as_const(builder.inputImageItems))
            albumBytes += item.uiImage ? item.uiImage->sizeInBytes() : 0;
        builder.albumId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        builder.name = u"Bench"_s;
        builder.albumClass = BrivelManager::flavourAlbumClass(bundle);
        albumId = builder.albumId;
        settle();
        withAlbum = Bench::residentBytes();
        if (!Bench::await(core.hub.setAlbum(builder)) || !Bench::await(core.hub.uploadAlbum(builder)))
            qFatal("the album could not be stored");
    }
    settle();
    const double albumMade = Bench::residentBytes();

    const auto findAlbum = [&]() -> std::optional<Album> {
        for (const Album &a : core.hub.userAlbums().value_or(QList<Album>{}))
            if (a.id == albumId)
                return a;
        return std::nullopt;
    };
    waitUntil([&] { return findAlbum() && findAlbum()->imageURLs().size() == Photos; });
    if (!Bench::await(core.hub.canRequestTraining()) || !Bench::await(core.hub.requestAlbumTraining(albumId, std::nullopt)))
        qFatal("no training");
    waitUntil([&] { return findAlbum() && findAlbum()->status == Album::Status::Trained; });
    if (!Bench::await(core.hub.canRequestGeneration()))
        qFatal("no generation allowed");
    const std::optional<Generation> requested =
        Bench::await(core.hub.requestAlbumGeneration(albumId, core.hub.featuredThemes()->first().id));
    if (!requested)
        qFatal("no generation");
    waitUntil([&] {
        for (const Generation &g : core.hub.userGenerations().value_or(QList<Generation>{}))
            if (g.id == requested->id)
                return g.status == Generation::Status::Success;
        return false;
    });
    settle();
    const double generated = Bench::residentBytes();

    const double held = double(albumBytes) / Bench::MB;
    std::printf("\n%s: resident %.0f MB idle (signed in, catalogue loaded); the album holds %d crops of 1024 x 1024, "
                "%.1f MB\n",
                name, idle / Bench::MB, Photos, held);
    char what[200];
    char target[64];
    std::snprintf(target, sizeof target, "at most %.0f MB above idle", TargetMB);
    const struct
    {
        const char *when;
        double bytes;
        bool targeted;
    } figures[] = {
        {"8 photos in the album", withAlbum, false},
        {"album made (flow closed)", albumMade, true},
        {"after a generation", generated, true},
    };
    int missed = 0;
    for (const auto &figure : figures) {
        const double above = (figure.bytes - idle) / Bench::MB;
        std::snprintf(what, sizeof what, "album memory, %s: resident set above idle, %s", name, figure.when);
        Bench::printFigure(what, above, "the album's 8 crops", held, figure.targeted ? target : "-", "MB");
        missed += figure.targeted && above > TargetMB ? 1 : 0;
    }
    return missed > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Each flavour in a process of its own, so that neither inherits the other's heap.
    if (argc == 3 && std::strcmp(argv[1], "--flavour") == 0) {
        ProcessHeap::install(); // as the app's main() does
        QGuiApplication app(argc, argv);
        PhotoDecoder::installAllocationLimit();
        QStandardPaths::setTestModeEnabled(true);
        return runFlavour(std::strcmp(argv[2], "brivel") == 0 ? Flavour::Brivel : Flavour::Quovix);
    }
    int failed = 0;
    for (const char *flavour : {"quovix", "brivel"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QString::fromLocal8Bit(argv[0]), {u"--flavour"_s, QString::fromLatin1(flavour)});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::printf("  %s: over the target or failed\n", flavour);
            failed = 1;
        }
    }
    return failed;
}
