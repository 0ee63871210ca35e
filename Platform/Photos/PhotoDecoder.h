#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>

#include <optional>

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
/// bomb is refused with an error instead of exhausting memory; a GIF's logical screen, which Qt's
/// reader allocates whatever its frames cover, counts as its size. Data that ends before its pixels
/// do, or that is corrupt, is refused too: a GIF's first frame and a BMP's pixel data are checked
/// against the bytes there before anything is allocated. A JPEG is decoded in one libjpeg pass
/// as Qt's reader decodes it (pixels, colour profile, orientation), except that libjpeg's warnings
/// about its data refuse it, after its scans are counted (each scan of a progressive JPEG costs a
/// pass over the whole image); a sequential JPEG's compressed data is also checked block by block
/// beside that pass, which refuses what libjpeg lets through. Damage that leaves a valid stream (a
/// changed quantisation table, a coefficient's own bits) cannot be seen and decodes. Safe on any
/// thread. What Qt's image plugins print of the data while a thread reads a photo (libjpeg's and
/// libpng's complaints) is dropped: the refusal says it, and its caller reports it once.
///
/// Qt refuses to allocate images above its process-wide allocation limit (128 MB by default);
/// the process sets it once with installAllocationLimit() so that photos up to the default limits
/// decode.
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
        /// Most scans of a JPEG: encoders write 1 to 4 sequential or about 10 progressive ones.
        int maximumJpegScans = 100;
    };

    PhotoDecoder();
    explicit PhotoDecoder(Limits limits);

    /// Limits for photos that end up as images of `outputSide` pixels a side: at most four times
    /// that side, and never above the default limits.
    [[nodiscard]] static Limits limitsFor(int outputSide);
    /// Sets Qt's process-wide image allocation limit to the default limits' bytes. Call it once at
    /// start-up, before any image is read.
    static void installAllocationLimit();

    [[nodiscard]] const Limits &limits() const { return m_limits; }

    /// @throws ServiceError (domain "photos") when the bytes are not a photo of a supported format
    /// (code 1), its size cannot be read (2), it is larger than the limits or has more scans (3),
    /// its data ends early or is corrupt (4), or it decodes to another size (5).
    [[nodiscard]] DecodedPhoto decode(const QByteArray &data) const;
    /// Like decode(), with the bitmap scaled down (keeping its aspect) so that its shorter side is
    /// `shortestSide` pixels, where it was longer; formats that can decode at a smaller scale
    /// (JPEG) do, so the photo is never held at full size. The limits apply to the stored size.
    [[nodiscard]] DecodedPhoto decode(const QByteArray &data, int shortestSide) const;

    /// The formats decode() reads (lower-case QImageReader names) that this Qt build supports.
    [[nodiscard]] static QList<QByteArray> supportedFormats();
    /// File-name patterns of those formats ("*.jpg", ...), for a file dialog's filter.
    [[nodiscard]] static QStringList fileNamePatterns();

private:
    [[nodiscard]] DecodedPhoto read(const QByteArray &data, int shortestSide) const;
    /// A JPEG of `size` pixels checked and decoded to `expected` in one libjpeg pass (the
    /// orientation left to the caller); absent when libjpeg is not there, after the exact check
    /// found nothing.
    [[nodiscard]] std::optional<DecodedPhoto> readJpeg(const QByteArray &data, QSize size, QSize expected,
                                                       bool checkBeside) const;

    Limits m_limits;
};
