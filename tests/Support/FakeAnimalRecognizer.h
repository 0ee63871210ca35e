#pragma once

#include "Platform/Vision/AnimalRecognizer.h"
#include "tests/Support/FakeVisionCalls.h"

/// An animal recogniser for tests: answers with `animals`; throws `failWith` when set.
class FakeAnimalRecognizer final : public AnimalRecognizer, public FakeVisionCalls
{
public:
    std::vector<VisionObservation> animals;

    [[nodiscard]] std::vector<VisionObservation> recognizeAnimals(const QImage &image) const override
    {
        record(image);
        return animals;
    }
};
