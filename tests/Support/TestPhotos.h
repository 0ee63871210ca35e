#pragma once

#include <QBuffer>
#include <QColor>
#include <QImage>

/// `image` encoded in `format` ("PNG", "JPEG", ...) at `quality` (-1: the format's default).
inline QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

/// A square JPEG photo of one colour, as an album upload would carry.
inline QByteArray photoJpeg(QColor colour, int side = 320)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    return encoded(image, "JPEG", 70);
}

/// `image` as a JPEG whose EXIF data asks for `orientation` (1 to 8; 6: turn a quarter clockwise
/// to show upright, as a phone camera held upright writes it). Qt's writer turns the pixels
/// instead, so the EXIF segment is spliced in after the start marker.
inline QByteArray jpegWithOrientation(const QImage &image, int orientation, int quality = -1)
{
    const QByteArray jpeg = encoded(image, "JPEG", quality);
    const QByteArray tiff = QByteArray("MM\0\x2a\0\0\0\x08", 8)           // big-endian header, IFD at 8
        + QByteArray("\0\x01", 2)                                         // one entry
        + QByteArray("\x01\x12\0\x03\0\0\0\x01\0", 9) + char(orientation) // Orientation, SHORT, 1 value
        + QByteArray(2, '\0') + QByteArray(4, '\0');                      // padding; no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xff)).append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}
