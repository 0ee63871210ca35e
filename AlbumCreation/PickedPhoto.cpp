#include "AlbumCreation/PickedPhoto.h"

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
    data = {};
    picked.preview = uprightPreview(picked.photo);
    return picked;
}

QImage PickedPhoto::uprightPreview(const DecodedPhoto &photo, int maximumSide)
{
    const QImage &bitmap = photo.bitmap;
    if (bitmap.isNull())
        return {};
    DecodedPhoto small = photo;
    if (bitmap.width() > maximumSide || bitmap.height() > maximumSide)
        small.bitmap = bitmap.scaled(maximumSide, maximumSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return small.oriented();
}

QSize PickedPhoto::uprightSize(const DecodedPhoto &photo)
{
    const QSize size = photo.bitmap.size();
    return photo.transformation.testFlag(QImageIOHandler::TransformationRotate90) ? size.transposed() : size;
}

QImage PickedPhoto::cropUpright(const DecodedPhoto &photo, const QRect &uprightRect)
{
    if (photo.bitmap.isNull() || uprightRect.isEmpty() || !QRect(QPoint(), uprightSize(photo)).contains(uprightRect))
        return {};
    const QTransform toUpright = uprightTransform(photo.bitmap.size(), photo.transformation);
    const QRect storedRect = toUpright.inverted().mapRect(QRectF(uprightRect)).toAlignedRect();
    return DecodedPhoto{photo.bitmap.copy(storedRect), photo.transformation}.oriented();
}

void PickedPhoto::releaseOffThread(QImage &image)
{
    if (image.isNull())
        return;
    QThreadPool::globalInstance()->start([pixels = std::exchange(image, QImage())]() mutable { pixels = QImage(); });
}
