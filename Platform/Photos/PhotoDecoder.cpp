#include "Platform/Photos/PhotoDecoder.h"

#include "Platform/Errors/ServiceError.h"
#include "Platform/Photos/PhotoDecoderFormats.h"
#include "Platform/Photos/PhotosLog.h"

#include <QBuffer>
#include <QFuture>
#include <QImageReader>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

const QString &PhotoFormats::endsEarly()
{
    static const QString text = u"The photo's data ends before its pixels do."_s;
    return text;
}

const QString &PhotoFormats::damaged()
{
    static const QString text = u"The photo's data is damaged."_s;
    return text;
}

namespace {

/// Raster photo formats only: vector formats (SVG) render documents that may refer to other files.
const QList<QByteArray> photoFormats{"jpeg", "jpg", "png", "gif", "bmp", "webp", "heic", "heif",
                                     "avif", "tif", "tiff", "pbm", "pgm", "ppm"};

ServiceError refusal(const QString &description, int code)
{
    return ServiceError(description, u"photos"_s, code);
}

/// Why a JPEG check refused the photo; empty when it did not.
QString problemOf(PhotoFormats::JpegScanCheck check)
{
    switch (check) {
    case PhotoFormats::JpegScanCheck::Damaged: return PhotoFormats::damaged();
    case PhotoFormats::JpegScanCheck::EndsEarly: return PhotoFormats::endsEarly();
    case PhotoFormats::JpegScanCheck::Sound:
    case PhotoFormats::JpegScanCheck::NotChecked: break;
    }
    return {};
}

/// From this many pixels on, a JPEG's exact check runs on another thread beside its decoding,
/// which it stops once it refuses the photo; below, it runs first, as the thread costs more.
constexpr qint64 checkBesidePixels = 256 * 256;

PhotoFormats::JpegScanCheck checkAndFlag(QByteArray data, const std::atomic_bool *stop, std::atomic_bool *refused)
{
    const PhotoFormats::JpegScanCheck check = PhotoFormats::checkJpegScans(data, stop);
    if (!problemOf(check).isEmpty())
        refused->store(true, std::memory_order_relaxed);
    return check;
}

/// Waits for a check running beside the decoding however the decoding ends: it reads the
/// decoder's data and flags.
struct CheckBeside
{
    std::atomic_bool stop{false};
    std::atomic_bool refused{false};
    QFuture<PhotoFormats::JpegScanCheck> future;

    ~CheckBeside()
    {
        stop.store(true);
        future.waitForFinished();
    }
};

// Qt's image plugins print what their libraries make of damaged data (libjpeg's and libpng's
// complaints) on the thread that reads it, and the decoder then refuses that data with its own
// error, which its caller reports once. While a thread reads a photo, their lines are dropped.
thread_local int t_reading = 0;
std::atomic<QtMessageHandler> s_nextHandler{nullptr};

void dropImageReaderLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const char *category = context.category ? context.category : "default";
    const bool fromReaders = std::strncmp(category, "qt.gui.imageio", 14) == 0 || std::strcmp(category, "default") == 0;
    if (t_reading > 0 && fromReaders && type != QtFatalMsg)
        return;
    QtMessageHandler next = s_nextHandler.load(std::memory_order_acquire);
    // Installed and stored a moment apart: a line from another thread in between waits for it.
    while (!next) {
        std::this_thread::yield();
        next = s_nextHandler.load(std::memory_order_acquire);
    }
    next(type, context, message);
}

/// Marks the current thread as reading a photo while it lives.
struct ReadingScope
{
    ReadingScope()
    {
        static std::once_flag installed;
        std::call_once(installed, [] {
            s_nextHandler.store(qInstallMessageHandler(&dropImageReaderLines), std::memory_order_release);
        });
        ++t_reading;
    }
    ~ReadingScope() { --t_reading; }
    Q_DISABLE_COPY_MOVE(ReadingScope)
};

} // namespace

QImage DecodedPhoto::oriented() const
{
    if (transformation == QImageIOHandler::TransformationNone)
        return bitmap;
    // The order QImageReader uses: mirror and flip first, then the quarter turn clockwise.
    QImage upright = bitmap.mirrored(transformation.testFlag(QImageIOHandler::TransformationMirror),
                                     transformation.testFlag(QImageIOHandler::TransformationFlip));
    if (transformation.testFlag(QImageIOHandler::TransformationRotate90))
        upright = upright.transformed(QTransform().rotate(90));
    return upright;
}

PhotoDecoder::PhotoDecoder()
    : PhotoDecoder(Limits{})
{}

PhotoDecoder::PhotoDecoder(Limits limits)
    : m_limits(limits)
{}

PhotoDecoder::Limits PhotoDecoder::limitsFor(int outputSide)
{
    const qint64 side = qint64(outputSide) * 4;
    const Limits defaults;
    return {int(std::min<qint64>(side, defaults.maximumSide)), std::min(side * side, defaults.maximumPixels),
            std::min(side * side * 8, defaults.maximumBytes), defaults.maximumJpegScans};
}

void PhotoDecoder::installAllocationLimit()
{
    QImageReader::setAllocationLimit(int((Limits{}.maximumBytes + (1 << 20) - 1) >> 20));
}

DecodedPhoto PhotoDecoder::decode(const QByteArray &data) const
{
    return read(data, 0);
}

DecodedPhoto PhotoDecoder::decode(const QByteArray &data, int shortestSide) const
{
    return read(data, std::max(1, shortestSide));
}

DecodedPhoto PhotoDecoder::read(const QByteArray &data, int shortestSide) const
{
    const ReadingScope reading;
    QByteArray bytes = data; // shared, never detached: the buffer only reads
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);

    const QByteArray format = reader.format().toLower();
    if (format.isEmpty() || !photoFormats.contains(format))
        throw refusal(u"The file is not a photo of a supported format."_s, 1);

    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        throw refusal(u"The photo's size cannot be read."_s, 2);
    // Qt's reader answers a GIF's first frame, but allocates the whole logical screen.
    if (format == "gif")
        size = size.expandedTo(PhotoFormats::gifScreen(data));
    const qint64 pixels = qint64(size.width()) * size.height();
    const QImage::Format pixelFormat = reader.imageFormat();
    const int depth = pixelFormat == QImage::Format_Invalid ? 64 : std::max(32, int(QImage::toPixelFormat(pixelFormat).bitsPerPixel()));
    const qint64 bytesNeeded = pixels * (depth / 8);
    if (size.width() > m_limits.maximumSide || size.height() > m_limits.maximumSide || pixels > m_limits.maximumPixels
        || bytesNeeded > m_limits.maximumBytes) {
        throw refusal(u"The photo is too large (%1 × %2 pixels)."_s.arg(size.width()).arg(size.height()), 3);
    }

    QSize expected = size;
    if (shortestSide > 0 && std::min(size.width(), size.height()) > shortestSide)
        expected = size.scaled(shortestSide, shortestSide, Qt::KeepAspectRatioByExpanding);

    QString problem;
    if (format == "bmp") {
        problem = PhotoFormats::bmpProblem(data);
    } else if (format == "gif") {
        problem = PhotoFormats::gifProblem(data);
    } else if (format == "jpeg" || format == "jpg") {
        if (PhotoFormats::jpegScanCount(data, m_limits.maximumJpegScans) > m_limits.maximumJpegScans)
            throw refusal(u"The photo has too many scans (more than %1)."_s.arg(m_limits.maximumJpegScans), 3);
        std::optional<DecodedPhoto> photo = readJpeg(data, size, expected, pixels >= checkBesidePixels);
        if (photo) {
            photo->transformation = reader.transformation();
            return *std::move(photo);
        }
    }
    if (!problem.isEmpty())
        throw refusal(problem, 4);

    if (expected != size)
        reader.setScaledSize(expected);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw refusal(u"The photo could not be decoded: %1"_s.arg(reader.errorString()), 4);
    if (image.size() != expected)
        throw refusal(u"The photo's data does not match its size."_s, 5);
    return {image, reader.transformation()};
}

std::optional<DecodedPhoto> PhotoDecoder::readJpeg(const QByteArray &data, QSize size, QSize expected,
                                                   bool checkBeside) const
{
    using PhotoFormats::JpegDecoding;
    const QSize scaledSize = expected == size ? QSize() : expected;
    JpegDecoding decoding;
    QString problem;
    if (checkBeside) {
        CheckBeside check;
        check.future = QtConcurrent::run(&checkAndFlag, data, &check.stop, &check.refused);
        decoding = PhotoFormats::decodeJpeg(data, scaledSize, m_limits.maximumBytes, &check.refused);
        problem = problemOf(check.future.result());
    } else {
        problem = problemOf(PhotoFormats::checkJpegScans(data));
        if (problem.isEmpty())
            decoding = PhotoFormats::decodeJpeg(data, scaledSize, m_limits.maximumBytes);
    }
    // The exact check's word comes first; libjpeg's warnings refuse what it does not check.
    if (!problem.isEmpty())
        throw refusal(problem, 4);
    switch (decoding.outcome) {
    case JpegDecoding::Decoded: break;
    case JpegDecoding::Complained:
        throw refusal(decoding.endedEarly ? PhotoFormats::endsEarly()
                                          : u"%1 (%2)"_s.arg(PhotoFormats::damaged(), decoding.message),
                      4);
    case JpegDecoding::Failed:
    case JpegDecoding::Stopped: // only by the check, which refused above
        throw refusal(u"The photo could not be decoded: %1"_s.arg(decoding.message), 4);
    case JpegDecoding::Unavailable: return std::nullopt; // Qt's reader decodes it, after the check
    }
    if (decoding.image.size() != expected)
        throw refusal(u"The photo's data does not match its size."_s, 5);
    return DecodedPhoto{decoding.image, QImageIOHandler::TransformationNone};
}

QList<QByteArray> PhotoDecoder::supportedFormats()
{
    const QList<QByteArray> available = QImageReader::supportedImageFormats();
    QList<QByteArray> result;
    for (const QByteArray &format : photoFormats) {
        if (available.contains(format))
            result.append(format);
    }
    return result;
}

QStringList PhotoDecoder::fileNamePatterns()
{
    QStringList patterns;
    for (const QByteArray &format : supportedFormats())
        patterns.append(u"*."_s + QString::fromLatin1(format));
    return patterns;
}
