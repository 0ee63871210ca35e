#pragma once

#include "Platform/Vision/AnimalRecognizer.h"
#include "Platform/Vision/FaceDetector.h"

#include <QString>

#include <memory>

/// Where the Haar cascades of OpenCV's data package are installed (a build setting).
[[nodiscard]] QString defaultHaarCascadeFolder();

/// The vision library: the detectors that run on OpenCV, in a shared library of their own that is
/// opened when a detector is first called, so that a process loads OpenCV only once it needs it.
/// The detectors it hands out are cheap to make and open the library on their first call; opening
/// happens once per VisionLibrary and is safe from any thread. Everything a detector throws reaches
/// its caller as a ServiceError, and a library that cannot be opened fails every call with one.
class VisionLibrary
{
public:
    /// @param path the library's file; when empty, defaultPath().
    explicit VisionLibrary(QString path = {});

    /// The library's file.
    [[nodiscard]] QString path() const;

    /// A BlazeFace detector over the models in `modelFolder` (the models embedded in the app when
    /// empty), safe to call from any thread at once.
    [[nodiscard]] std::shared_ptr<const FaceDetector> faceDetector(QString modelFolder = {}) const;
    /// A cat-face recogniser over the Haar cascades in `cascadeFolder`, safe to call from any
    /// thread at once.
    [[nodiscard]] std::shared_ptr<const AnimalRecognizer> catFaceRecognizer(
        QString cascadeFolder = defaultHaarCascadeFolder()) const;

    /// The library next to the executable when there is one there (the apps' folder), else the
    /// one the build made.
    [[nodiscard]] static QString defaultPath();

private:
    struct Handle;
    std::shared_ptr<Handle> m_handle;
};
