#include "Orbanix/FaceVerificationManager.h"

#include "Orbanix/FaceVerificationError.h"
#include "Platform/Vision/VisionLibrary.h"

#include <QtConcurrent>

#include <QCoroFuture>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

/// The first face, in the detector's order, with two eyes and a mouth; absent when there is none
/// or when anything but a face was reported.
const VisionObservation *chosenFace(const std::vector<VisionObservation> &observations)
{
    for (const VisionObservation &observation : observations) {
        if (observation.label != u"Face"_s)
            return nullptr;
    }
    for (const VisionObservation &face : observations) {
        const auto count = [&](const QString &label) {
            return std::count_if(face.landmarks.begin(), face.landmarks.end(),
                                 [&](const VisionObservation &part) { return part.label == label; });
        };
        if (count(u"Eye"_s) >= 2 && count(u"Mouth"_s) >= 1)
            return &face;
    }
    return nullptr;
}

/// The rectangle around `box` (normalised, lower-left origin) in pixels of an image of `size`,
/// top-left origin: padded by `margin` times the face's height on every side, the padding above
/// the face scaled by `yOffsetFactor`.
QRectF faceRectangle(const QRectF &box, QSize size, qreal yOffsetFactor, qreal margin)
{
    const qreal width = size.width();
    const qreal height = size.height();
    const qreal faceHeight = box.height() * height;
    const qreal pad = faceHeight * margin;
    return {box.x() * width - pad, (1 - box.y()) * height - faceHeight - pad * yOffsetFactor,
            box.width() * width + 2 * pad, faceHeight + 2 * pad};
}

} // namespace

FaceVerificationManager::FaceVerificationManager(std::shared_ptr<const FaceDetector> detector)
    : m_detector(std::move(detector))
{
}

FaceVerificationManager &FaceVerificationManager::shared()
{
    static FaceVerificationManager instance(VisionLibrary().faceDetector());
    return instance;
}

QCoro::Task<QImage> FaceVerificationManager::getFace(DecodedPhoto photo, qreal yOffsetFactor, qreal margin) const
{
    // Only copies go to the worker, so the manager may go away meanwhile.
    const Result result = co_await QtConcurrent::run(&FaceVerificationManager::run, m_detector, std::move(photo),
                                                     yOffsetFactor, margin);
    if (result.error)
        std::rethrow_exception(result.error);
    co_return result.image;
}

void FaceVerificationManager::getFace(DecodedPhoto photo, qreal yOffsetFactor, qreal margin, Completion completion) const
{
    Result result = run(m_detector, std::move(photo), yOffsetFactor, margin);
    if (completion)
        completion(std::move(result));
}

std::optional<QImage> FaceVerificationManager::cropped(const QImage &bitmap, QRectF rect)
{
    rect = rect.normalized();
    if (bitmap.isNull() || !std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.right())
        || !std::isfinite(rect.bottom())) {
        return std::nullopt;
    }
    // Whole pixels outward first, then the bitmap's bounds; in floating point, so that a huge
    // rectangle cannot overflow.
    const qreal left = std::max(std::floor(rect.left()), 0.0);
    const qreal top = std::max(std::floor(rect.top()), 0.0);
    const qreal right = std::min(std::ceil(rect.right()), qreal(bitmap.width()));
    const qreal bottom = std::min(std::ceil(rect.bottom()), qreal(bitmap.height()));
    if (right <= left || bottom <= top)
        return std::nullopt;
    return bitmap.copy(QRect(int(left), int(top), int(right - left), int(bottom - top)));
}

FaceVerificationManager::Result FaceVerificationManager::run(std::shared_ptr<const FaceDetector> detector,
                                                             DecodedPhoto photo, qreal yOffsetFactor, qreal margin)
{
    try {
        if (photo.bitmap.isNull())
            throw FaceVerificationError(FaceVerificationError::Case::ImageNotFound);
        // The detector and the crop both work on the photo as a person sees it.
        QImage bitmap = photo.oriented();
        if (!detector)
            throw ServiceError(u"No face detector was given."_s, u"faceVerification"_s);
        const std::vector<VisionObservation> faces = detector->detectFaces(bitmap);
        const VisionObservation *face = chosenFace(faces);
        if (!face)
            throw FaceVerificationError(FaceVerificationError::Case::NoFace);

        if (auto crop = cropped(bitmap, faceRectangle(face->boundingBox, bitmap.size(), yOffsetFactor, margin)))
            bitmap = std::move(*crop);
        if (bitmap.width() != bitmap.height()) {
            const int side = std::min(bitmap.width(), bitmap.height());
            const QRectF square((bitmap.width() - side) / 2, (bitmap.height() - side) / 2, side, side);
            if (auto crop = cropped(bitmap, square))
                bitmap = std::move(*crop);
        }
        bitmap.setDevicePixelRatio(1);
        return {bitmap, nullptr};
    } catch (...) {
        return {QImage(), std::current_exception()};
    }
}
