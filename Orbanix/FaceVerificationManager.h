#pragma once

#include "Platform/Photos/PhotoDecoder.h"

#include <QImage>
#include <QRectF>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class FaceDetector;

/// Finds a face in a photo and returns a square crop around it: the first face whose eyes (both)
/// and mouth were found, with a margin proportional to its height and shifted upwards by a
/// factor, then the largest centred square of that. The photo's stored orientation is applied
/// first, so a portrait taken on a phone is searched and cropped upright. Stateless: every call
/// works on its own arguments; calls may run on any thread at once.
class FaceVerificationManager
{
public:
    /// One call's outcome: the cropped face, or the failure (a FaceVerificationError, or the
    /// detector's own error unchanged).
    struct Result
    {
        /// The crop at scale 1 and upright; null on failure.
        QImage image;
        /// Null on success.
        std::exception_ptr error;
    };
    using Completion = std::function<void(Result)>;

    /// @param detector finds the faces; shared by every call, kept alive by the calls in flight.
    explicit FaceVerificationManager(std::shared_ptr<const FaceDetector> detector);

    /// The instance a host uses when it builds no other: over the vision library's BlazeFace
    /// detector (the library is opened by the first detection) and the models embedded in the app.
    /// Made on first use, once, even when first used from several threads.
    [[nodiscard]] static FaceVerificationManager &shared();

    /// The crop, worked out on the thread pool; the caller resumes on its own thread.
    /// `margin` is the padding on every side as a fraction of the face's height; `yOffsetFactor`
    /// scales the padding removed above the face (1 centres the face vertically, more moves
    /// the crop up).
    /// @throws FaceVerificationError ImageNotFound when the photo has no bitmap, NoFace when no
    /// face with both eyes and the mouth is found; the detector's own error when it fails.
    [[nodiscard]] QCoro::Task<QImage> getFace(DecodedPhoto photo, qreal yOffsetFactor, qreal margin) const;

    /// The same crop, worked out on the calling thread: `completion` receives the one outcome
    /// before this returns.
    void getFace(DecodedPhoto photo, qreal yOffsetFactor, qreal margin, Completion completion) const;

    /// The crop of `bitmap` to `rect` (pixels, top-left origin): the rectangle is widened outward to
    /// whole pixels and cut to the bitmap's bounds; absent when nothing of it lies on the bitmap.
    [[nodiscard]] static std::optional<QImage> cropped(const QImage &bitmap, QRectF rect);

private:
    [[nodiscard]] static Result run(std::shared_ptr<const FaceDetector> detector, DecodedPhoto photo,
                                    qreal yOffsetFactor, qreal margin);

    std::shared_ptr<const FaceDetector> m_detector;
};
