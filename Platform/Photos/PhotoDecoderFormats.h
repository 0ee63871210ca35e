#pragma once

// The photo decoder's checks and decoding, one source file per format; used by PhotoDecoder only.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <optional>

namespace PhotoFormats {

/// "The photo's data ends before its pixels do."
[[nodiscard]] const QString &endsEarly();
/// "The photo's data is damaged."
[[nodiscard]] const QString &damaged();

/// Why the pixel data of a BMP cannot all be there; empty when it can (PhotoDecoderBmp.cpp).
[[nodiscard]] QString bmpProblem(const QByteArray &data);

/// The logical screen of a GIF, which Qt's reader allocates before it reads any frame; invalid
/// when the header is short (PhotoDecoderGif.cpp).
[[nodiscard]] QSize gifScreen(const QByteArray &data);
/// Why the first frame of a GIF cannot fill itself from its data; empty when it can.
[[nodiscard]] QString gifProblem(const QByteArray &data);

/// How many scans (start-of-scan markers) a JPEG holds, counted up to `limit + 1`
/// (PhotoDecoderJpeg.cpp).
[[nodiscard]] int jpegScanCount(const QByteArray &data, int limit);

/// How the exact check of a JPEG's compressed data ended.
enum class JpegScanCheck {
    Sound,
    Damaged,
    EndsEarly,
    NotChecked
};

/// Decodes every block of a sequential Huffman-coded JPEG (what cameras and phones write)
/// exactly, without its pixels; any other JPEG is NotChecked. Stops early, NotChecked, once
/// `stop` is set. Safe on any thread.
[[nodiscard]] JpegScanCheck checkJpegScans(const QByteArray &data, const std::atomic_bool *stop = nullptr);

/// What one libjpeg pass over a JPEG gave (PhotoDecoderLibjpeg.cpp).
struct JpegDecoding
{
    enum Outcome {
        Decoded,     ///< `image` holds the pixels
        Complained,  ///< libjpeg warned about the data: it ends early or is corrupt
        Failed,      ///< libjpeg could not decode it at all, or the image could not be allocated
        Stopped,     ///< `stop` was set
        Unavailable, ///< libjpeg could not be loaded
    };
    Outcome outcome = Unavailable;
    /// The pixels as stored (Format_RGB32 or Format_Grayscale8), with the file's colour profile
    /// and density; null unless Decoded.
    QImage image;
    /// For Complained: the data ends before its pixels do (else it is corrupt).
    bool endedEarly = false;
    /// libjpeg's message for Complained and Failed.
    QString message;
};

/// Decodes a JPEG in one libjpeg pass as Qt's reader does (the same DCT, upsampling, scaling
/// and colour profile), except that every warning about the data ends the pass, which Qt's
/// reader takes as success. `scaledSize`, when valid, is the size wanted: libjpeg decodes at
/// the nearest larger eighth and the rest is scaled smoothly. libjpeg uses at most
/// `maximumBytes`. Returns Stopped soon after `stop` is set. Safe on any thread.
[[nodiscard]] JpegDecoding decodeJpeg(const QByteArray &data, QSize scaledSize, qint64 maximumBytes,
                                      const std::atomic_bool *stop = nullptr);

} // namespace PhotoFormats
