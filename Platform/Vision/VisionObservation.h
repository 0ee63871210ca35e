#pragma once

#include <QDebug>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

/// One thing found in an image: a face, an eye, a cat's face.
struct VisionObservation
{
    /// Where it is, in coordinates normalised to the image (0 to 1 on both axes) with the origin
    /// at the image's lower-left corner (y grows upwards).
    QRectF boundingBox;
    /// What it is: "Cat" for an animal; "Face", "Eye" or "Mouth" for a face and its parts.
    QString label;
    /// How sure the detector is, from 0 (a guess) to 1.
    float confidence = 0;
    /// Parts found inside it (a face's eyes, then its mouth), boxes normalised to the whole image.
    std::vector<VisionObservation> landmarks;

    friend bool operator==(const VisionObservation &, const VisionObservation &) = default;
};

/// A box in pixels (top-left origin) of an image of `imageSize`, normalised with lower-left origin.
[[nodiscard]] QRectF normalizedBoundingBox(const QRectF &pixelBox, const QSize &imageSize);

/// Orders observations the same way on every run: most confident first, then larger boxes, then
/// from the top of the image down and from left to right.
void sortObservations(std::vector<VisionObservation> &observations);

QDebug operator<<(QDebug debug, const VisionObservation &observation);
