#pragma once

#include "Platform/Crop/SquareCropGeometry.h"

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

/// The crop component: shows an image under a square crop box that stays square, and lets the
/// user move it (pan) and scale it (zoom) with the gestures of its QML wrapper. The box is the
/// largest centred square `margin` points inside the item; the image always covers it.
class ImageCropper : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    /// The photo to crop, upright; a null image shows nothing and crops nothing. Setting it
    /// starts over with the largest centred square.
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    /// Points between the crop box and the item's nearer edges.
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)
    /// True while there is an image to crop.
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    /// The crop box, in item coordinates.
    Q_PROPERTY(QRectF cropBox READ cropBox NOTIFY layoutChanged)
    /// Where the image is drawn, in item coordinates.
    Q_PROPERTY(QRectF imageRect READ imageRect NOTIFY layoutChanged)
    /// 1 when the box shows the largest square, up to SquareCropGeometry::MaximumZoom.
    Q_PROPERTY(qreal zoom READ zoom NOTIFY layoutChanged)
    /// The square of the image that the box shows, in image pixels.
    Q_PROPERTY(QRect cropRect READ cropRect NOTIFY layoutChanged)

public:
    explicit ImageCropper(QQuickItem *parent = nullptr);

    [[nodiscard]] QImage image() const { return m_image; }
    void setImage(const QImage &image);
    [[nodiscard]] qreal margin() const { return m_margin; }
    void setMargin(qreal margin);
    [[nodiscard]] bool hasImage() const { return !m_image.isNull(); }
    [[nodiscard]] QRectF cropBox() const;
    [[nodiscard]] QRectF imageRect() const { return m_geometry.imageRect(cropBox()); }
    [[nodiscard]] qreal zoom() const { return m_geometry.zoom(); }
    [[nodiscard]] QRect cropRect() const { return m_geometry.cropRect(); }

    /// Moves the image with a drag of (dx, dy) points.
    Q_INVOKABLE void pan(qreal dx, qreal dy);
    /// Zooms by `factor` (above 1: in) about the point (x, y) of the item.
    Q_INVOKABLE void zoomBy(qreal factor, qreal x, qreal y);
    /// Back to the largest centred square.
    Q_INVOKABLE void reset();
    /// The chosen square of the image at full resolution; a null image when there is none.
    Q_INVOKABLE [[nodiscard]] QImage croppedImage() const;

Q_SIGNALS:
    void imageChanged();
    void marginChanged();
    void layoutChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void changed();

    QImage m_image;
    QImage m_preview; // at most PreviewSide on its longer side: the texture drawn on screen
    bool m_previewChanged = false;
    qreal m_margin = 16;
    SquareCropGeometry m_geometry;
};
