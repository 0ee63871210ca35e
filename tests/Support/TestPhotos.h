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
