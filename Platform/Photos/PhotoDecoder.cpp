#include "Platform/Photos/PhotoDecoder.h"

#include "Platform/Errors/ServiceError.h"

#include <QBuffer>
#include <QImageReader>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

/// Raster photo formats only: vector formats (SVG) render documents that may refer to other files.
const QList<QByteArray> photoFormats{"jpeg", "jpg", "png", "gif", "bmp", "webp", "heic", "heif",
                                     "avif", "tif", "tiff", "pbm", "pgm", "ppm"};

ServiceError refusal(const QString &description, int code)
{
    return ServiceError(description, u"photos"_s, code);
}

/// Qt's own allocation limit is process-wide and small by default (128 MB in Qt 6.4, less than a
/// 48-megapixel photo). The decoder checks every size itself, so it only ever raises that limit
/// to its own.
void allowAllocations(qint64 bytes)
{
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    const int megabytes = int(std::min<qint64>((bytes + (1 << 20) - 1) >> 20, std::numeric_limits<int>::max()));
    const int current = QImageReader::allocationLimit();
    if (current != 0 && current < megabytes)
        QImageReader::setAllocationLimit(megabytes);
}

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

PhotoDecoder::PhotoDecoder() : PhotoDecoder(Limits{}) {}

PhotoDecoder::PhotoDecoder(Limits limits) : m_limits(limits) {}

DecodedPhoto PhotoDecoder::decode(const QByteArray &data) const
{
    QByteArray bytes = data; // shared, never detached: the buffer only reads
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);

    const QByteArray format = reader.format().toLower();
    if (format.isEmpty() || !photoFormats.contains(format))
        throw refusal(u"The file is not a photo of a supported format."_s, 1);

    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        throw refusal(u"The photo's size cannot be read."_s, 2);
    const qint64 pixels = qint64(size.width()) * size.height();
    const QImage::Format pixelFormat = reader.imageFormat();
    const int depth = pixelFormat == QImage::Format_Invalid ? 64 : std::max(32, int(QImage::toPixelFormat(pixelFormat).bitsPerPixel()));
    const qint64 bytesNeeded = pixels * (depth / 8);
    if (size.width() > m_limits.maximumSide || size.height() > m_limits.maximumSide || pixels > m_limits.maximumPixels
        || bytesNeeded > m_limits.maximumBytes) {
        throw refusal(u"The photo is too large (%1 × %2 pixels)."_s.arg(size.width()).arg(size.height()), 3);
    }

    allowAllocations(m_limits.maximumBytes);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw refusal(u"The photo could not be decoded: %1"_s.arg(reader.errorString()), 4);
    if (image.size() != size)
        throw refusal(u"The photo's data does not match its size."_s, 5);
    return {image, reader.transformation()};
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
