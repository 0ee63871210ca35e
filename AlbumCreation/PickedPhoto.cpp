/*
 * Turns the bytes of a picked photo into a working-format bitmap and an upright preview, and cuts
 * upright crops out of the stored bitmap. uprightTransform maps stored pixels to upright ones.
 * cropUpright inverts it to find the stored pixels to read, scales them, and only then turns the
 * small result. The pixels of large images can be freed on the thread pool.
 */
#include "AlbumCreation/PickedPhoto.h"

#include <QColorSpace>
#include <QThreadPool>
#include <QTransform>

namespace {

/// Maps a stored photo of `size` onto the upright one, in the order QImageReader turns photos:
/// mirror and flip first, then the quarter turn clockwise.
QTransform uprightTransform(QSize size, QImageIOHandler::Transformations transformation)
{
    QTransform transform;
    if (transformation.testFlag(QImageIOHandler::TransformationMirror))
        transform *= QTransform(-1, 0, 0, 1, size.width(), 0);
    if (transformation.testFlag(QImageIOHandler::TransformationFlip))
        transform *= QTransform(1, 0, 0, -1, 0, size.height());
    if (transformation.testFlag(QImageIOHandler::TransformationRotate90))
        transform *= QTransform(0, 1, -1, 0, size.height(), 0);
    return transform;
}

} // namespace

PickedPhoto PickedPhoto::decode(PhotoDecoder decoder, QByteArray data)
{
    PickedPhoto picked;
    picked.photo = decoder.decode(data);
    // Lets the encoded bytes go before the format conversion and the preview are made.
    data = {};
    toWorkingFormat(picked.photo.bitmap);
    picked.preview = uprightPreview(picked.photo);
    return picked;
}

void PickedPhoto::toWorkingFormat(QImage &bitmap)
{
    if (bitmap.isNull())
        return;
    const QImage::Format format = bitmap.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (bitmap.format() != format)
        bitmap.convertTo(format); // in place where the depth allows: 64-bit pixels shrink to 32
}

QImage PickedPhoto::uprightPreview(const DecodedPhoto &photo, int maximumSide)
{
    const QImage &bitmap = photo.bitmap;
    if (bitmap.isNull())
        return {};
    DecodedPhoto small = photo;
    // The bitmap is never enlarged: a 4000×3000 one becomes 2048×1536, while a 1000×800 one is
    // turned as it is.
    if (bitmap.width() > maximumSide || bitmap.height() > maximumSide)
        small.bitmap = bitmap.scaled(maximumSide, maximumSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return small.oriented();
}

QSize PickedPhoto::uprightSize(const DecodedPhoto &photo)
{
    const QSize size = photo.bitmap.size();
    return photo.transformation.testFlag(QImageIOHandler::TransformationRotate90) ? size.transposed() : size;
}

QImage PickedPhoto::cropUpright(const DecodedPhoto &photo, const QRect &uprightRect, int maximumSide)
{
    const QImage &bitmap = photo.bitmap;
    if (bitmap.isNull() || uprightRect.isEmpty() || !QRect(QPoint(), uprightSize(photo)).contains(uprightRect))
        return {};
    const QTransform toUpright = uprightTransform(bitmap.size(), photo.transformation);
    // With Rotate90, an upright rect of 1000×500 at (0, 0) in a 4000×3000 photo maps back to the
    // stored rect 500×1000 at (0, 2000); toAlignedRect rounds outward to whole pixels.
    const QRect storedRect = toUpright.inverted().mapRect(QRectF(uprightRect)).toAlignedRect();
    const bool scaled = maximumSide > 0 && (storedRect.width() > maximumSide || storedRect.height() > maximumSide);
    QImage part;
    // A byte offset can address a pixel only when pixels fill whole bytes, so images of fewer than
    // 8 bits a pixel take the copying branch.
    if (scaled && bitmap.depth() >= 8) {
        // A view of the rect's rows, read in place by the scale: the rect is never copied whole.
        const uchar *first = bitmap.constScanLine(storedRect.top()) + qsizetype(storedRect.left()) * (bitmap.depth() / 8);
        QImage view(first, storedRect.width(), storedRect.height(), bitmap.bytesPerLine(), bitmap.format());
        // An indexed image can only be read with its palette, and the view starts without one.
        view.setColorTable(bitmap.colorTable());
        part = view.scaled(maximumSide, maximumSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        part.setColorSpace(bitmap.colorSpace());
    } else {
        part = bitmap.copy(storedRect);
        if (scaled)
            part = part.scaled(maximumSide, maximumSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return DecodedPhoto{std::move(part), photo.transformation}.oriented();
}

void PickedPhoto::releaseOffThread(QImage &image)
{
    if (image.isNull())
        return;
    // The capture takes the pixels and leaves `image` null at once; the worker's assignment then
    // drops them, and the memory is freed only if no other QImage still shares it.
    QThreadPool::globalInstance()->start([pixels = std::exchange(image, QImage())]() mutable { pixels = QImage(); });
}
