#pragma once

#include "Platform/Vision/FeaturePrint.h"

#include <QImage>

/// Makes feature prints of images. Implementations are safe to call from any thread at once.
class FeaturePrinter
{
public:
    virtual ~FeaturePrinter() = default;

    /// The print of `image` exactly as given (no orientation is applied).
    /// @throws ServiceError when the image is null or cannot be processed.
    [[nodiscard]] virtual FeaturePrint featurePrint(const QImage &image) const = 0;
};
