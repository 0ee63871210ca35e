#include "Platform/Vision/GreyImage.h"

#include "Platform/Errors/ServiceError.h"

#include <opencv2/imgproc.hpp>

using namespace Qt::StringLiterals;

GreyImage GreyImage::fromImage(const QImage &image, int maximumSide)
{
    if (image.isNull())
        throw ServiceError(u"The image is empty."_s, u"vision"_s, 10);
    try {
        GreyImage result;
        result.originalSize = image.size();
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        // A view of the QImage's rows (they may be padded), copied by the resize or clone below.
        const cv::Mat view(grey.height(), grey.width(), CV_8UC1, const_cast<uchar *>(grey.constBits()),
                           std::size_t(grey.bytesPerLine()));
        const int longer = std::max(grey.width(), grey.height());
        cv::Mat small;
        if (longer > maximumSide) {
            const double shrink = double(longer) / maximumSide;
            const cv::Size size(std::max(1, int(std::lround(grey.width() / shrink))),
                                std::max(1, int(std::lround(grey.height() / shrink))));
            cv::resize(view, small, size, 0, 0, cv::INTER_AREA);
            result.scaleX = double(grey.width()) / size.width;
            result.scaleY = double(grey.height()) / size.height;
        } else {
            small = view.clone();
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
