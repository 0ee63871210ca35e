#pragma once

#include "Platform/Vision/VisionObservation.h"

#include <QImage>

#include <vector>

/// Finds faces, with their eyes and mouth, in images. Safe to call from any thread at once.
class FaceDetector
{
public:
    virtual ~FaceDetector() = default;

    /// The faces in `image` as given, labelled "Face", in a stable order (most confident first).
    /// Each face's landmarks are the eyes found in it ("Eye", left to right in the image, at most
    /// two), then its mouth ("Mouth", at most one); a part not found is left out.
    /// @throws ServiceError when the image is null or the detector cannot run.
    [[nodiscard]] virtual std::vector<VisionObservation> detectFaces(const QImage &image) const = 0;
};
