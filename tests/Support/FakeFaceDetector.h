#pragma once

#include "Platform/Vision/FaceDetector.h"
#include "tests/Support/FakeVisionCalls.h"

/// A face detector for tests: answers with `faces`; throws `failWith` when set.
class FakeFaceDetector final : public FaceDetector, public FakeVisionCalls
{
public:
    std::vector<VisionObservation> faces;

    [[nodiscard]] std::vector<VisionObservation> detectFaces(const QImage &image) const override
    {
        record(image);
        return faces;
    }
};
