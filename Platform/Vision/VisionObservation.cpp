/*
 * Converts detector pixel boxes into the normalised lower-left coordinates of VisionObservation,
 * gives observation lists a fixed order, and prints observations for debugging.
 */
#include "Platform/Vision/VisionObservation.h"

#include <algorithm>
#include <tuple>

QRectF normalizedBoundingBox(const QRectF &pixelBox, const QSize &imageSize)
{
    // An image with zero or negative width or height yields a null box instead of dividing by
    // zero.
    if (imageSize.isEmpty())
        return {};
    const qreal width = imageSize.width();
    const qreal height = imageSize.height();
    // Example: a 200x100 image and pixel box (20, 10, 40, 30) have bottom 40, so the result is
    // (0.1, 0.6, 0.2, 0.3).
    return {pixelBox.x() / width, 1.0 - pixelBox.bottom() / height, pixelBox.width() / width,
            pixelBox.height() / height};
}

void sortObservations(std::vector<VisionObservation> &observations)
{
    // Keys are negated where larger must come first; stable_sort keeps input order for equal keys.
    const auto key = [](const VisionObservation &o) {
        const QRectF &b = o.boundingBox;
        // Top of the box first: in lower-left coordinates the higher top edge has the larger y.
        return std::make_tuple(-o.confidence, -(b.width() * b.height()), -(b.y() + b.height()), b.x(), o.label);
    };
    std::stable_sort(observations.begin(), observations.end(),
                     [&](const VisionObservation &a, const VisionObservation &b) { return key(a) < key(b); });
}

QDebug operator<<(QDebug debug, const VisionObservation &observation)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "VisionObservation(" << observation.label << ", " << observation.confidence << ", "
                    << observation.boundingBox << ", " << observation.landmarks.size() << " landmarks)";
    return debug;
}
