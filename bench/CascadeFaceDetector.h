#pragma once

#include "Platform/Vision/FaceDetector.h"
#include "Platform/Vision/HaarCascade.h"

#include <QString>

#include <memory>

/// The face bench's baseline, OpenCV's Haar cascades doing the face detector's work: the frontal-face
/// cascade (alt2), then eyes in the upper half of each face (eye cascade) and the mouth in its lower
/// third (smile cascade). The models are loaded on first use.
class CascadeFaceDetector final : public FaceDetector
{
public:
    /// @param cascadeFolder the folder holding the haarcascade_*.xml files.
    explicit CascadeFaceDetector(const QString &cascadeFolder);
    ~CascadeFaceDetector() override;

    [[nodiscard]] std::vector<VisionObservation> detectFaces(const QImage &image) const override;

private:
    std::unique_ptr<HaarCascade> m_faces;
    std::unique_ptr<HaarCascade> m_eyes;
    std::unique_ptr<HaarCascade> m_mouths;
};
