#pragma once

#include "Platform/Vision/FaceDetector.h"

#include <QString>

#include <memory>

/// Finds faces with the two BlazeFace networks on OpenCV's DNN module. The full-range model
/// (256 x 256 input) proposes faces down to a few percent of the photo; the short-range model
/// (128 x 128) looks at the whole photo for large faces and then confirms every proposal on a
/// window three times the face's size, and its box and key points are what is reported. Each face
/// carries its eyes and mouth as landmarks, each one left out when its key point falls outside
/// the photo. The models are read once, on first use; the networks run one call at a time.
class BlazeFaceDetector final : public FaceDetector
{
public:
    /// @param modelFolder the folder holding face_detection_front_128x128_barracuda.onnx and
    /// face_detection_back_256x256_barracuda.onnx (a resource folder or a file-system path).
    explicit BlazeFaceDetector(QString modelFolder = embeddedModelFolder());
    ~BlazeFaceDetector() override;
    BlazeFaceDetector(const BlazeFaceDetector &) = delete;
    BlazeFaceDetector &operator=(const BlazeFaceDetector &) = delete;

    /// @throws ServiceError for a null image, when a model is missing or unreadable, when its
    /// bytes do not have the SHA-256 sum the build pins (cmake/FaceModels.sha256), or when OpenCV
    /// fails.
    [[nodiscard]] std::vector<VisionObservation> detectFaces(const QImage &image) const override;

    /// Where the build embeds the models (":/models/blazeface"), with their licence.
    [[nodiscard]] static QString embeddedModelFolder();
    /// True when both models are in `folder`.
    [[nodiscard]] static bool hasModels(const QString &folder = embeddedModelFolder());

private:
    struct State;
    std::unique_ptr<State> m_state;
};
