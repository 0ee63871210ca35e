#pragma once

#include "Platform/Vision/VisionObservation.h"

#include <QImage>

#include <vector>

/// Finds animals in images. Implementations are safe to call from any thread at once.
class AnimalRecognizer
{
public:
    virtual ~AnimalRecognizer() = default;

    /// The animals in `image` as given (no orientation applied), in a stable order (most
    /// confident first); empty when there are none.
    /// @throws ServiceError when the image is null or the recogniser cannot run.
    [[nodiscard]] virtual std::vector<VisionObservation> recognizeAnimals(const QImage &image) const = 0;
};
