// One photo's import into a new album: a phone's 48-megapixel portrait, a JPEG stored 8000 x 6000
// with EXIF orientation 6 (6000 x 8000 upright), is chosen, read, decoded and made ready for the
// crop screen, cropped to its largest square, analysed, scaled to 1024 x 1024 and added, by the
// pictures page's own import and crop component. Two figures, each beside the same work done at
// once with bare Qt (QImageReader turning the photo upright, the smooth scale to the preview, the
// full-resolution crop, the scale to 1024) in the same run: the whole import, pick to album, and
// the GUI thread's longest step, the longest event it handles (target: under 16 ms), where the
// bare work is the stall a GUI thread doing it itself would show. The gaps between ticks of a 1 ms
// timer show what the machine's load adds; an idle event loop metered as long gives the floor.

#include "AlbumCreation/AlbumBuilderModel.h"
#include "AlbumCreation/NewPetPicturesViewMV.h"
#include "AlbumCreation/PickedPhoto.h"
#include "Platform/Memory/ProcessHeap.h"
#include "Platform/Photos/PhotoDecoder.h"
#include "bench/BenchFigure.h"
#include "bench/BenchMemory.h"
#include "tests/Support/PhotoImportRoad.h"
#include "tests/Support/TestPhotos.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int Runs = 3;

/// A photo-like 8000 x 6000 picture (gradients, shapes and grain), written as a JPEG that
/// asks to be turned a quarter clockwise.
QString writePortrait(const QTemporaryDir &folder)
{
    QImage photo(8000, 6000, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int grain = int(random.bounded(16));
            line[x] = qRgb((x / 32 + grain) % 256, (y / 24 + grain) % 256, ((x + y) / 56 + grain) % 256);
        }
    }
    QPainter painter(&photo);
    painter.setBrush(QColor(240, 200, 120));
    painter.drawEllipse(QRect(2500, 1500, 3000, 3000));
    painter.end();
    const QString path = folder.filePath(u"portrait.jpg"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(jpegWithOrientation(photo, 6, 90)) <= 0)
        qFatal("the portrait could not be written");
    return path;
}

/// A 16-bit PNG with alpha of gradients (decoded at 8 bytes a pixel) and a 1-bit PNG of a disc
/// (a few kilobytes that the import works on at 4 bytes a pixel).
QString writeDeepPng(const QTemporaryDir &folder, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGBA64);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgba64 *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgba64(quint16(x * 65535 / width), quint16(y * 65535 / height), quint16((x + y) * 7), 65000);
    }
    const QString path = folder.filePath(u"deep.png"_s);
    if (!picture.save(path, "PNG", 80))
        qFatal("the 16-bit PNG could not be written");
    return path;
}

QString writeMonoPng(const QTemporaryDir &folder, int side)
{
    QImage picture(side, side, QImage::Format_Mono);
    picture.fill(1);
    QPainter painter(&picture);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRect(side / 4, side / 4, side / 2, side / 2));
    painter.end();
    const QString path = folder.filePath(u"mono.png"_s);
    if (!picture.save(path, "PNG"))
        qFatal("the 1-bit PNG could not be written");
    return path;
}

/// The GUI thread's work, measured two ways while the meter runs: each event it handles, from
/// the start to the end of its delivery (every timer, posted call and resumed coroutine arrives
/// as one), and the gaps between ticks of a 1 ms timer, which also hold the waits a loaded
/// machine imposes by pre-empting the thread.
class MeteredApplication : public QGuiApplication
{
public:
    struct Steps
    {
        double longestEvent = 0; // ms
        double longestGap = 0;   // ms
        int gapsOver16 = 0;
        int gaps = 0;

        void add(const Steps &run)
        {
            longestEvent = std::max(longestEvent, run.longestEvent);
            longestGap = std::max(longestGap, run.longestGap);
            gapsOver16 += run.gapsOver16;
            gaps += run.gaps;
        }
    };

    MeteredApplication(int &argc, char **argv)
        : QGuiApplication(argc, argv)
    {
        m_clock.start();
        m_ticks.setTimerType(Qt::PreciseTimer);
        m_ticks.setInterval(1);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const double gap = double(now - m_lastTick) / 1e6;
            m_lastTick = now;
            m_steps.longestGap = std::max(m_steps.longestGap, gap);
            m_steps.gapsOver16 += gap >= 16 ? 1 : 0;
            ++m_steps.gaps;
        });
    }

    void startMeter()
    {
        m_steps = {};
        m_lastTick = m_clock.nsecsElapsed();
        m_ticks.start();
        m_metering = true;
    }
    Steps stopMeter()
    {
        m_metering = false;
        m_ticks.stop();
        return m_steps;
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!m_metering || m_depth > 0 || QThread::currentThread() != thread())
            return QGuiApplication::notify(receiver, event);
        ++m_depth;
        const qint64 start = m_clock.nsecsElapsed();
        const bool handled = QGuiApplication::notify(receiver, event);
        m_steps.longestEvent = std::max(m_steps.longestEvent, double(m_clock.nsecsElapsed() - start) / 1e6);
        --m_depth;
        return handled;
    }

private:
    QElapsedTimer m_clock;
    QTimer m_ticks;
    qint64 m_lastTick = 0;
    bool m_metering = false;
    int m_depth = 0;
    Steps m_steps;
};

/// One import as the app runs it. Milliseconds from the pick to the photo in the album.
double importOnce(const QString &path)
{
    AlbumBuilderModel album;
    NewPetPicturesViewMV page;
    page.setAlbum(&album);
    QElapsedTimer clock;
    clock.start();
    const bool added = importThroughCrop(page, album, path);
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    if (!added || album.builder().inputImageItems.constFirst().uiImage->size() != QSize(1024, 1024))
        qFatal("the photo was not kept at 1024 x 1024");
    return elapsed;
}

/// The resident set's peak above what it was before, in bytes, while `path` is imported, once
/// what the last import let go has gone.
double importPeak(const QString &path)
{
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double before = Bench::residentBytes();
    Bench::resetPeakResident();
    importOnce(path);
    return Bench::peakResidentBytes() - before;
}

/// The same steps with bare Qt on one thread, in milliseconds.
double bareOnce(const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage upright = reader.read();
    if (upright.size() != QSize(6000, 8000))
        qFatal("the portrait did not decode upright");
    const QImage preview = upright.scaled(PickedPhoto::PreviewSide, PickedPhoto::PreviewSide, Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation);
    const QImage square = upright.copy(0, 1000, 6000, 6000);
    const QImage kept = square.scaled(1024, 1024, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    if (preview.isNull() || kept.isNull())
        qFatal("the bare steps failed");
    return elapsed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    ProcessHeap::install(); // as the app's main() does
    MeteredApplication app(argc, argv);
    PhotoDecoder::installAllocationLimit();
    QTemporaryDir folder;
    const QString path = writePortrait(folder);

    // Each import beside an idle event loop metered the same way for as long: the meter's floor
    // on this machine at that moment.
    std::vector<double> imports, bare;
    MeteredApplication::Steps importing, idle;
    for (int run = 0; run < Runs; ++run) {
        app.startMeter();
        imports.push_back(importOnce(path));
        importing.add(app.stopMeter());
        app.startMeter();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < qint64(imports.back()))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        idle.add(app.stopMeter());
        bare.push_back(bareOnce(path));
    }
    const double bareTime = median(bare);
    std::printf("\nalbum import of a 6000 x 8000 photo with orientation 6 (%d runs), beside bare Qt doing the "
                "same work at once (QImageReader upright, preview scale, crop, 1024 scale):\n",
                Runs);
    Bench::printFigure("photo import: pick to 1024 x 1024 in the album (decode, orientation, checks, crop, analysis; "
                       "median)",
                       median(imports), "bare decode and scale", bareTime, "1.3x");
    Bench::printFigure("photo import: longest GUI-thread step", importing.longestEvent, "bare decode and scale on the GUI thread",
                       bareTime, "under 16 ms");
    std::printf("  the meter's floor, an idle event loop as long: longest step %.1f ms; longest event-loop gap %.1f ms "
                "importing (%d of %d gaps at 16 ms or more), %.1f ms idle (%d of %d: the machine's load)\n",
                idle.longestEvent, importing.longestGap, importing.gapsOver16, importing.gaps, idle.longestGap,
                idle.gapsOver16, idle.gaps);
    if (importing.longestEvent >= 16)
        std::printf("  over the target\n");

    // The peak of one import beside the photo's own size: one full-size copy and the 1024 x 1024
    // crop is the target.
    struct Peak
    {
        const char *what;
        QString path;
        double decoded; // the bitmap as decoded, bytes
        const char *baseline;
    };
    const Peak peaks[] = {
        {"photo import: resident peak above before, 48-megapixel JPEG", path, 8000.0 * 6000 * 4,
         "the photo decoded, 8000 x 6000 x 4 bytes"},
        {"photo import: resident peak above before, 16-bit PNG with alpha", writeDeepPng(folder, 6000, 4000),
         6000.0 * 4000 * 8, "the photo decoded, 6000 x 4000 x 8 bytes"},
        {"photo import: resident peak above before, 1-bit PNG", writeMonoPng(folder, 8000), 8000.0 * 8000 * 4,
         "the photo at 4 bytes a pixel (decoded at 1 bit), 8000 x 8000"},
    };
    std::printf("\none import's memory: the resident set's peak above the resident set before it\n");
    for (const Peak &peak : peaks)
        Bench::printFigure(peak.what, importPeak(peak.path) / Bench::MB, peak.baseline, peak.decoded / Bench::MB,
                           "1x + 4 MB", "MB");
    return 0;
}
