/*
 * Encodes images to PNG in memory, and recognises PNG bytes by their eight-byte signature.
 */
#include "Platform/Images/PngData.h"

#include <QBuffer>

std::optional<QByteArray> pngData(const QImage &image)
{
    if (image.isNull() || image.size().isEmpty())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A save that reports success but writes no bytes still counts as having no PNG.
    if (!image.save(&buffer, "PNG") || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

bool isPngData(const QByteArray &bytes)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    return bytes.startsWith(signature);
}
