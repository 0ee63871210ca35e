#include "AlbumCreation/ImageAnalyzerService.h"

#include "Platform/Console/PlainOutput.h"
#include "Platform/Errors/ServiceError.h"
#include "Platform/Vision/PixelGridFeaturePrinter.h"
#include "Platform/Vision/VisionLibrary.h"

#include <QtConcurrent>

#include <QCoroFuture>

using namespace Qt::StringLiterals;

namespace {

/// Runs on a worker thread; the shared pointers keep the parts alive even if the service goes.
ImageAnalysis analyzeOrReport(QImage image, std::shared_ptr<const FeaturePrinter> printer,
                              std::shared_ptr<const AnimalRecognizer> recognizer)
{
    QString description;
    try {
        return ImageAnalyzerService::analyzeNow(image, *printer, *recognizer);
    } catch (const std::exception &error) {
        description = describeError(error);
    } catch (...) {
        description = u"unknown failure"_s;
    }
    // Vision texts (OpenCV's among them) may end in a line break; the console line has its own.
    while (description.endsWith(u'\n') || description.endsWith(u'\r'))
        description.chop(1);
    printLine(u"Vision error: "_s + description);
    return {};
}

} // namespace

ImageAnalyzerService::ImageAnalyzerService()
    : ImageAnalyzerService(std::make_shared<PixelGridFeaturePrinter>(), VisionLibrary().catFaceRecognizer())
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
    // Started before the first suspension: nothing of `this` is touched after it.
    co_return co_await start(std::move(image));
}

QFuture<ImageAnalysis> ImageAnalyzerService::start(QImage image) const
{
    return QtConcurrent::run(&analyzeOrReport, std::move(image), m_printer, m_recognizer);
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
