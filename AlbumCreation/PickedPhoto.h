#pragma once

#include "Platform/Photos/PhotoDecoder.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

/// A chosen photo on its way to the square crop: the bitmap as stored (the one full-resolution
/// copy, never turned, in a 32-bit format that scaling takes as it is), the turn or mirror that
/// shows it upright, and a small upright copy for the screen. Making one and cropping it are the
/// heavy steps of an import; they run on worker threads, so only their results reach the GUI
/// thread. No step makes a second full-resolution copy: the preview and the crop are scaled
/// straight out of the bitmap and only their small results are turned.
struct PickedPhoto
{
    /// The longest side of `preview`, in pixels: textures have size limits and the screen needs
    /// no more, while the crop itself always comes from the full photo.
    static constexpr int PreviewSide = 2048;

    DecodedPhoto photo;
    /// `photo` upright, scaled to fit PreviewSide (never enlarged).
    QImage preview;

    /// Decodes `data` (let go once decoded), brings the bitmap into its working format and makes
    /// the preview. @throws ServiceError as PhotoDecoder::decode does.
    [[nodiscard]] static PickedPhoto decode(PhotoDecoder decoder, QByteArray data);
    /// Brings `bitmap` into the format the import works in: Format_RGB32, or
    /// Format_ARGB32_Premultiplied when it has alpha, the formats Qt scales without a converted
    /// copy. Deeper formats (16 bits a channel) are converted in place and shrink to it.
    static void toWorkingFormat(QImage &bitmap);
    /// `photo` upright within `maximumSide` pixels: scaled first, then turned, so that only the
    /// small copy is turned.
    [[nodiscard]] static QImage uprightPreview(const DecodedPhoto &photo, int maximumSide = PreviewSide);
    /// The size of `photo` upright.
    [[nodiscard]] static QSize uprightSize(const DecodedPhoto &photo);
    /// The pixels of `uprightRect` (upright pixels) of `photo`, upright: at full resolution, or,
    /// when `maximumSide` is above 0 and the rect is larger, scaled smoothly to fit it (keeping
    /// its aspect). Only that part is read, straight out of the bitmap, and only the result is
    /// turned. A null image when the rect is empty or leaves the photo.
    [[nodiscard]] static QImage cropUpright(const DecodedPhoto &photo, const QRect &uprightRect, int maximumSide = 0);
    /// Empties `image` and lets its pixels go on a worker thread: handing back the memory of a
    /// full-resolution photo takes long enough to be felt on the GUI thread.
    static void releaseOffThread(QImage &image);
};
