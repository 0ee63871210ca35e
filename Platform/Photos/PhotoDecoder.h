#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>

/// A photo as decoded: the bitmap as stored and the orientation its file asks for.
struct DecodedPhoto
{
    /// The pixels as stored in the file, no orientation applied.
    QImage bitmap;
    /// The turn or mirror that shows the photo upright (from its EXIF data; none when absent).
    QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone;

    /// The photo upright, as a person sees it.
    [[nodiscard]] QImage oriented() const;
};

/// Decodes photos from untrusted bytes. Only raster photo formats are read, and the image's size
/// is checked from its header before any pixel is decoded, so a corrupt file or a decompression
/// bomb is refused with an error instead of exhausting memory. Safe on any thread.
class PhotoDecoder
{
public:
    struct Limits
    {
        /// Largest width or height (pixels).
        int maximumSide = 20'000;
        /// Largest width times height (pixels).
        qint64 maximumPixels = 120'000'000;
        /// Largest decoded bitmap (bytes).
        qint64 maximumBytes = 512LL * 1024 * 1024;
    };

    PhotoDecoder();
    explicit PhotoDecoder(Limits limits);

    [[nodiscard]] const Limits &limits() const { return m_limits; }

    /// @throws ServiceError when the bytes are not a photo of a supported format, the photo is
    /// larger than the limits, or its data is corrupt.
    [[nodiscard]] DecodedPhoto decode(const QByteArray &data) const;

    /// The formats decode() reads (lower-case QImageReader names) that this Qt build supports.
    [[nodiscard]] static QList<QByteArray> supportedFormats();
    /// File-name patterns of those formats ("*.jpg", ...), for a file dialog's filter.
    [[nodiscard]] static QStringList fileNamePatterns();

private:
    Limits m_limits;
};
