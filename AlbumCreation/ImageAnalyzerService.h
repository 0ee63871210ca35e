#pragma once

#include "Platform/Vision/AnimalRecognizer.h"
#include "Platform/Vision/FeaturePrint.h"
#include "Platform/Vision/FeaturePrinter.h"

#include <QFuture>
#include <QImage>

#include <QCoroTask>

#include <memory>
#include <optional>

/// What the analysis of one photo found; either part may be absent.
struct ImageAnalysis
{
    /// The photo's feature print.
    std::optional<FeaturePrint> featurePrint;
    /// The first animal recognised in the photo.
    std::optional<VisionObservation> animal;

    friend bool operator==(const ImageAnalysis &, const ImageAnalysis &) = default;
};

/// Analyses picked photos: their feature print and the first animal recognised in them, in one
/// pass off the GUI thread. Each pictures page makes its own; it holds no state of its own, so
/// analyses of several photos may run at once.
class ImageAnalyzerService
{
public:
    /// Analyses with the app's own printer and the vision library's cat-face recogniser (the
    /// library is opened by the first analysis).
    ImageAnalyzerService();
    /// Analyses with the given parts (tests pass fakes).
    ImageAnalyzerService(std::shared_ptr<const FeaturePrinter> printer, std::shared_ptr<const AnimalRecognizer> recognizer);

    /// Analyses `image` exactly as given (no orientation applied). Never fails: when the analysis
    /// fails it prints the console line "Vision error: " and the failure's description (without
    /// a trailing line break), and returns an analysis with both parts absent. The service may be
    /// destroyed meanwhile.
    [[nodiscard]] QCoro::Task<ImageAnalysis> analyze(QImage image) const;
    /// The same analysis, started on a worker thread at once; its future never holds an error.
    [[nodiscard]] QFuture<ImageAnalysis> start(QImage image) const;

    /// The blocking pass behind analyze(): the feature print first, then the animals.
    /// @throws ServiceError when either fails.
    [[nodiscard]] static ImageAnalysis analyzeNow(const QImage &image, const FeaturePrinter &printer,
                                                  const AnimalRecognizer &recognizer);

private:
    std::shared_ptr<const FeaturePrinter> m_printer;
    std::shared_ptr<const AnimalRecognizer> m_recognizer;
};
