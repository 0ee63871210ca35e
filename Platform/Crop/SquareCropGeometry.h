#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

/// The maths of a square crop: which square of an image is chosen, and how the image lies under
/// a square crop box on screen while the user pans and zooms. The chosen square never leaves the
/// image and is always square; the box shows exactly that square.
class SquareCropGeometry
{
public:
    /// How far the user may zoom in, relative to the largest square.
    static constexpr qreal MaximumZoom = 10;

    SquareCropGeometry() = default;
    /// Starts with the largest centred square of an image of `imageSize` pixels.
    explicit SquareCropGeometry(QSize imageSize);

    [[nodiscard]] QSize imageSize() const { return m_imageSize; }
    /// True when there is no image to crop.
    [[nodiscard]] bool isEmpty() const { return m_imageSize.isEmpty(); }

    /// The chosen square in image pixels, exactly (fractional while the user moves it).
    [[nodiscard]] QRectF square() const;
    /// The chosen square in whole pixels: square, at least one pixel, inside the image; empty
    /// when there is no image.
    [[nodiscard]] QRect cropRect() const;
    /// 1 for the largest square, up to MaximumZoom.
    [[nodiscard]] qreal zoom() const;

    /// The largest square box of a viewport, centred, `margin` points from its nearest edges.
    [[nodiscard]] static QRectF cropBox(const QSizeF &viewport, qreal margin);
    /// Where the whole image is drawn so that `box` (square, in points) shows the chosen square.
    [[nodiscard]] QRectF imageRect(const QRectF &box) const;

    /// The image follows a drag of `delta` points over a box `boxSide` points wide.
    void pan(QPointF delta, qreal boxSide);
    /// Zooms in by `factor` (below 1 zooms out) about `anchor`, a point of the screen that keeps
    /// showing the same point of the image (unless the square would leave the image).
    void zoomBy(qreal factor, QPointF anchor, const QRectF &box);
    /// Back to the largest centred square.
    void reset();

    /// The pixels of `rect` of `image` (a copy); a null image when either is empty.
    [[nodiscard]] static QImage crop(const QImage &image, const QRect &rect);

    friend bool operator==(const SquareCropGeometry &, const SquareCropGeometry &) = default;

private:
    [[nodiscard]] qreal largestSide() const;
    void clampSquare();

    QSize m_imageSize;
    QPointF m_centre; // image pixels
    qreal m_side = 0; // image pixels
};
