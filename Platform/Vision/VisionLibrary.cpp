#include "Platform/Vision/VisionLibrary.h"

#include "Platform/Errors/ServiceError.h"
#include "Platform/Vision/VisionEntryPoints.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <functional>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

/// Runs `call`, turning whatever it throws into a ServiceError made here: the library's exceptions
/// are of its own classes, OpenCV's among them.
template<typename Call>
auto guarded(const Call &call) -> decltype(call())
{
    try {
        return call();
    } catch (const ServiceError &error) {
        throw ServiceError(error.description(), error.domain(), error.code());
    } catch (const std::exception &error) {
        throw ServiceError(u"The vision library failed: %1"_s.arg(QString::fromUtf8(error.what())), u"vision"_s, 41);
    } catch (...) {
        throw ServiceError(u"The vision library failed."_s, u"vision"_s, 41);
    }
}

/// A part of the library made on its first use, by `make`, which opens the library.
template<typename Interface>
class MadeOnFirstCall
{
public:
    explicit MadeOnFirstCall(std::function<Interface *()> make)
        : m_make(std::move(make))
    {
    }

protected:
    /// @throws ServiceError when the library cannot be opened; whatever `make` throws.
    const Interface &part() const
    {
        const std::lock_guard lock(m_mutex);
        if (!m_part)
            m_part.reset(m_make());
        return *m_part;
    }

private:
    std::function<Interface *()> m_make;
    mutable std::mutex m_mutex;
    mutable std::unique_ptr<const Interface> m_part;
};

class LoadedFaceDetector final : public FaceDetector, private MadeOnFirstCall<FaceDetector>
{
public:
    using MadeOnFirstCall::MadeOnFirstCall;

    std::vector<VisionObservation> detectFaces(const QImage &image) const override
    {
        return guarded([&] { return part().detectFaces(image); });
    }
};

class LoadedAnimalRecognizer final : public AnimalRecognizer, private MadeOnFirstCall<AnimalRecognizer>
{
public:
    using MadeOnFirstCall::MadeOnFirstCall;

    std::vector<VisionObservation> recognizeAnimals(const QImage &image) const override
    {
        return guarded([&] { return part().recognizeAnimals(image); });
    }
};

} // namespace

QString defaultHaarCascadeFolder()
{
    return QStringLiteral(BRIVEL_HAAR_CASCADE_DIR);
}

/// The library's file and, once opened, its factories; shared by the parts made from it.
struct VisionLibrary::Handle
{
    QString path;
    std::mutex mutex;
    bool opened = false;
    /// Why the library cannot be used; empty when it can (or before it is opened).
    QString failure;
    FaceDetectorFactory *newFaceDetector = nullptr;
    CatFaceRecognizerFactory *newCatFaceRecognizer = nullptr;

    /// Opens the library on the first call; every call after a failure fails alike.
    /// @throws ServiceError when the library cannot be opened or lacks an entry point.
    void open()
    {
        const std::lock_guard lock(mutex);
        if (!opened) {
            opened = true;
            // Never unloaded: the parts and the errors it made keep pointing into it.
            QLibrary library(path);
            if (!library.load()) {
                failure = u"The vision library could not be loaded: %1"_s.arg(library.errorString());
            } else {
                newFaceDetector = reinterpret_cast<FaceDetectorFactory *>(library.resolve(VisionEntryPoints::faceDetector));
                newCatFaceRecognizer = reinterpret_cast<CatFaceRecognizerFactory *>(
                    library.resolve(VisionEntryPoints::catFaceRecognizer));
                if (!newFaceDetector || !newCatFaceRecognizer)
                    failure = u"The vision library %1 lacks its entry points."_s.arg(path);
            }
        }
        if (!failure.isEmpty())
            throw ServiceError(failure, u"vision"_s, 40);
    }
};

VisionLibrary::VisionLibrary(QString path)
    : m_handle(std::make_shared<Handle>())
{
    m_handle->path = path.isEmpty() ? defaultPath() : std::move(path);
}

QString VisionLibrary::path() const
{
    return m_handle->path;
}

std::shared_ptr<const FaceDetector> VisionLibrary::faceDetector(QString modelFolder) const
{
    return std::make_shared<LoadedFaceDetector>([handle = m_handle, modelFolder = std::move(modelFolder)] {
        handle->open();
        return handle->newFaceDetector(modelFolder);
    });
}

std::shared_ptr<const AnimalRecognizer> VisionLibrary::catFaceRecognizer(QString cascadeFolder) const
{
    return std::make_shared<LoadedAnimalRecognizer>([handle = m_handle, cascadeFolder = std::move(cascadeFolder)] {
        handle->open();
        return handle->newCatFaceRecognizer(cascadeFolder);
    });
}

QString VisionLibrary::defaultPath()
{
    const QString name = QStringLiteral(BRIVEL_VISION_LIBRARY_NAME);
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + u'/' + name;
        if (QFileInfo::exists(beside))
            return beside;
    }
    return QStringLiteral(BRIVEL_VISION_LIBRARY_PATH);
}
