// A stand-in of the vision library whose parts throw what the real one might let through (an
// OpenCV exception is a std::exception; anything else too), chosen by the folder they are made
// with: "on making" throws from the factory, "std::exception" and "int" from the call.

#include "Platform/Vision/AnimalRecognizer.h"
#include "Platform/Vision/FaceDetector.h"
#include "Platform/Vision/VisionEntryPoints.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const QString &how)
{
    if (how == u"int"_s)
        throw 42;
    throw std::runtime_error("the network has no output layer");
}

class ThrowingDetector final : public FaceDetector, public AnimalRecognizer
{
public:
    explicit ThrowingDetector(QString how)
        : m_how(std::move(how))
    {
        if (m_how == u"on making"_s)
            throw std::runtime_error("out of memory for the model");
    }
    std::vector<VisionObservation> detectFaces(const QImage &) const override { fail(m_how); }
    std::vector<VisionObservation> recognizeAnimals(const QImage &) const override { fail(m_how); }

private:
    QString m_how;
};

} // namespace

extern "C" {

Q_DECL_EXPORT FaceDetector *brivel_vision_new_face_detector(const QString &modelFolder)
{
    return new ThrowingDetector(modelFolder);
}

Q_DECL_EXPORT AnimalRecognizer *brivel_vision_new_cat_face_recognizer(const QString &cascadeFolder)
{
    return new ThrowingDetector(cascadeFolder);
}

} // extern "C"
