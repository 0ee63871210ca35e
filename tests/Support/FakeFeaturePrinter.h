#pragma once

#include "tests/Support/FakeVisionCalls.h"
#include "Platform/Vision/FeaturePrinter.h"

#include <optional>

/// A feature printer for tests: answers with `result`, or when none is set with a print of the
/// image's colour at (0, 0); throws `failWith` when set.
class FakeFeaturePrinter final : public FeaturePrinter, public FakeVisionCalls
{
public:
    std::optional<FeaturePrint> result;

    [[nodiscard]] FeaturePrint featurePrint(const QImage &image) const override
    {
        record(image);
        if (result)
            return *result;
        const QColor colour = image.isNull() ? QColor() : image.pixelColor(0, 0);
        return {QStringLiteral("fake/1"), {float(colour.redF()), float(colour.greenF()), float(colour.blueF())}, {}};
    }
};
