#pragma once

// The entry points of the vision library (brivel_vision), the detectors that run on OpenCV. The
// app does not link it: VisionLibrary opens it on first use and resolves these by name.

#include <QString>

class AnimalRecognizer;
class FaceDetector;

extern "C" {
/// A new BlazeFace detector over the models in `modelFolder` (the embedded models when empty);
/// the caller owns it.
using FaceDetectorFactory = FaceDetector *(const QString &modelFolder);
/// A new cat-face recogniser over the Haar cascades in `cascadeFolder`; the caller owns it.
using CatFaceRecognizerFactory = AnimalRecognizer *(const QString &cascadeFolder);
}

namespace VisionEntryPoints {
/// The exported names of the factories above.
inline constexpr char faceDetector[] = "brivel_vision_new_face_detector";
inline constexpr char catFaceRecognizer[] = "brivel_vision_new_cat_face_recognizer";
} // namespace VisionEntryPoints
