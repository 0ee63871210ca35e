#pragma once

#include <QBuffer>
#include <QColor>
#include <QImage>

/// A square JPEG photo of one colour, as an album upload would carry.
inline QByteArray photoJpeg(QColor colour, int side = 320)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 70);
    return bytes;
}
