/*
 * Exports the two factories of the vision library with C linkage, so their names stay unmangled
 * and can be looked up as strings; each returns a new detector on the heap, and compile-time
 * checks keep their signatures equal to the factory types.
 */
#include "Platform/Vision/VisionEntryPoints.h"

#include "Platform/Vision/BlazeFaceDetector.h"
#include "Platform/Vision/CatFaceRecognizer.h"

#include <QtGlobal>

#include <type_traits>

extern "C" {

Q_DECL_EXPORT FaceDetector *brivel_vision_new_face_detector(const QString &modelFolder)
{
    return new BlazeFaceDetector(modelFolder.isEmpty() ? BlazeFaceDetector::embeddedModelFolder() : modelFolder);
}

Q_DECL_EXPORT AnimalRecognizer *brivel_vision_new_cat_face_recognizer(const QString &cascadeFolder)
{
    return new CatFaceRecognizer(cascadeFolder);
}

} // extern "C"

// The loader calls these through the types it resolves them as.
static_assert(std::is_same_v<decltype(brivel_vision_new_face_detector), FaceDetectorFactory>);
static_assert(std::is_same_v<decltype(brivel_vision_new_cat_face_recognizer), CatFaceRecognizerFactory>);
