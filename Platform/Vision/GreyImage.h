#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

#include <opencv2/core/mat.hpp>

/// An 8-bit grey copy of an image for the cascade detectors, shrunk so that its longer side is
/// at most `maximumSide` pixels, with its contrast equalised.
struct GreyImage
{
    cv::Mat pixels;
    /// Pixels of the original image per pixel of `pixels`, across and down (1 when not shrunk).
    double scaleX = 1;
    double scaleY = 1;
    /// The original image's size.
    QSize originalSize;

    /// @throws ServiceError for a null image or when OpenCV fails.
    static GreyImage fromImage(const QImage &image, int maximumSide);

    /// A box of `pixels` in pixels of the original image.
    [[nodiscard]] QRectF toOriginal(const QRect &box) const;
    /// The region of interest `box` of `pixels`, clipped to the image.
    [[nodiscard]] cv::Mat region(const QRect &box) const;
};
