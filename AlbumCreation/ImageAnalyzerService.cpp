#include "AlbumCreation/ImageAnalyzerService.h"

#include "AlbumCreation/AlbumCreationLog.h"
#include "Platform/Errors/ServiceError.h"
#include "Platform/Vision/CatFaceRecognizer.h"
#include "Platform/Vision/GreyImage.h"
#include "Platform/Vision/PixelGridFeaturePrinter.h"

#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace {

/// Runs on a worker thread; the shared pointers keep the parts alive even if the service goes.
ImageAnalysis runAnalysis(QImage image, std::shared_ptr<const FeaturePrinter> printer,
                          std::shared_ptr<const AnimalRecognizer> recognizer)
{
    try {
        return ImageAnalyzerService::analyzeNow(image, *printer, *recognizer);
    } catch (const ServiceError &) {
        throw;
    } catch (const std::exception &error) {
        // Anything else would reach the GUI thread as a QUnhandledException without its text.
        throw ServiceError(describeError(error), u"vision"_s);
    }
}

} // namespace

ImageAnalyzerService::ImageAnalyzerService()
    : ImageAnalyzerService(std::make_shared<PixelGridFeaturePrinter>(),
                           std::make_shared<CatFaceRecognizer>(defaultHaarCascadeFolder()))
{
}

ImageAnalyzerService::ImageAnalyzerService(std::shared_ptr<const FeaturePrinter> printer,
                                           std::shared_ptr<const AnimalRecognizer> recognizer)
    : m_printer(std::move(printer))
    , m_recognizer(std::move(recognizer))
{
}

QCoro::Task<ImageAnalysis> ImageAnalyzerService::analyze(QImage image) const
{
    // Copied before the first suspension: nothing of `this` is touched after it.
    auto printer = m_printer;
    auto recognizer = m_recognizer;
    try {
        co_return co_await QtConcurrent::run(&runAnalysis, std::move(image), std::move(printer), std::move(recognizer));
    } catch (const std::exception &error) {
        qCWarning(lcAlbumCreation).noquote() << u"Vision error: "_s + describeError(error);
    } catch (...) {
        qCWarning(lcAlbumCreation).noquote() << u"Vision error: unknown failure"_s;
    }
    co_return ImageAnalysis{};
}

ImageAnalysis ImageAnalyzerService::analyzeNow(const QImage &image, const FeaturePrinter &printer,
                                               const AnimalRecognizer &recognizer)
{
    ImageAnalysis result;
    FeaturePrint print = printer.featurePrint(image);
    std::vector<VisionObservation> animals = recognizer.recognizeAnimals(image);
    result.featurePrint = std::move(print);
    if (!animals.empty())
        result.animal = std::move(animals.front());
    return result;
}
