#include "Platform/Vision/GreyImage.h"

#include "Platform/Errors/ServiceError.h"

#include <opencv2/imgproc.hpp>

using namespace Qt::StringLiterals;

namespace {

/// A view of a grey QImage's rows (they may be padded); whoever keeps it copies it.
cv::Mat greyView(const QImage &grey)
{
    return {grey.height(), grey.width(), CV_8UC1, const_cast<uchar *>(grey.constBits()), std::size_t(grey.bytesPerLine())};
}

/// The formats Qt scales smoothly without converting the whole image first.
bool scalesInPlace(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied
        || format == QImage::Format_RGBX64 || format == QImage::Format_RGBA64_Premultiplied;
}

} // namespace

GreyImage GreyImage::fromImage(const QImage &image, int maximumSide)
{
    if (image.isNull())
        throw ServiceError(u"The image is empty."_s, u"vision"_s, 10);
    try {
        GreyImage result;
        result.originalSize = image.size();
        const int longer = std::max(image.width(), image.height());
        cv::Mat small;
        if (longer > maximumSide) {
            const double shrink = double(longer) / maximumSide;
            const cv::Size size(std::max(1, int(std::lround(image.width() / shrink))),
                                std::max(1, int(std::lround(image.height() / shrink))));
            result.scaleX = double(image.width()) / size.width;
            result.scaleY = double(image.height()) / size.height;
            if (longer > 2 * maximumSide && scalesInPlace(image.format())) {
                // A photo much larger than needed is scaled straight to the size wanted, read as
                // it is: no grey copy of the whole photo is made.
                const QImage grey = image.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                        .convertToFormat(QImage::Format_Grayscale8);
                small = greyView(grey).clone();
            } else {
                const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
                cv::resize(greyView(grey), small, size, 0, 0, cv::INTER_AREA);
            }
        } else {
            small = greyView(image.convertToFormat(QImage::Format_Grayscale8)).clone();
        }
        cv::equalizeHist(small, result.pixels);
        return result;
    } catch (const cv::Exception &error) {
        throw ServiceError(u"The image could not be prepared: %1"_s.arg(QString::fromStdString(error.msg)), u"vision"_s, 12);
    }
}

QRectF GreyImage::toOriginal(const QRect &box) const
{
    const QRectF scaled(box.x() * scaleX, box.y() * scaleY, box.width() * scaleX, box.height() * scaleY);
    return scaled.intersected(QRectF(QPointF(0, 0), QSizeF(originalSize)));
}

cv::Mat GreyImage::region(const QRect &box) const
{
    const QRect clipped = box.intersected(QRect(0, 0, pixels.cols, pixels.rows));
    if (clipped.isEmpty())
        return {};
    return pixels(cv::Rect(clipped.x(), clipped.y(), clipped.width(), clipped.height()));
}
