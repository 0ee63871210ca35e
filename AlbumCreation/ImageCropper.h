#pragma once

#include "Platform/Crop/SquareCropGeometry.h"
#include "Platform/Photos/PhotoDecoder.h"

#include <QImage>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

/// The crop component: shows a photo under a square crop box that stays square, and lets the
/// user move it (pan) and scale it (zoom) with the gestures of its QML wrapper. The box is the
/// largest centred square `margin` points inside the item; the photo always covers it.
///
/// It draws a small upright preview and crops the full photo as stored, turning only the square
/// it cuts; the crop runs on a worker thread, so a large photo never holds up the screen.
class ImageCropper : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    /// Points between the crop box and the item's nearer edges.
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)
    /// True while there is a photo to crop.
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    /// True from crop() until `cropped` is announced.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    /// The crop box, in item coordinates.
    Q_PROPERTY(QRectF cropBox READ cropBox NOTIFY layoutChanged)
    /// 1 when the box shows the largest square, up to SquareCropGeometry::MaximumZoom.
    Q_PROPERTY(qreal zoom READ zoom NOTIFY layoutChanged)
    /// The square of the upright photo that the box shows, in its pixels.
    Q_PROPERTY(QRect cropRect READ cropRect NOTIFY layoutChanged)
    /// The largest side, in pixels, of the square `cropped` hands back: a larger one is scaled
    /// down to it straight out of the photo; 0 (the default): the square at full resolution.
    Q_PROPERTY(int maximumSide READ maximumSide WRITE setMaximumSide NOTIFY maximumSideChanged)

public:
    explicit ImageCropper(QQuickItem *parent = nullptr);

    /// Starts over with the largest centred square of a photo: `image` as stored (a QImage; none
    /// for anything else), `transformation` the QImageIOHandler::Transformations that show it
    /// upright, and `preview` its upright copy to draw (a QImage; when none is given, one is made
    /// on a worker thread and the photo shows once it is there).
    Q_INVOKABLE void setPhoto(const QVariant &image, int transformation = 0, const QVariant &preview = {});
    [[nodiscard]] qreal margin() const { return m_margin; }
    void setMargin(qreal margin);
    [[nodiscard]] bool hasImage() const { return !m_photo.bitmap.isNull(); }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QRectF cropBox() const;
    /// Where the photo is drawn, in item coordinates.
    [[nodiscard]] QRectF imageRect() const { return m_geometry.imageRect(cropBox()); }
    [[nodiscard]] qreal zoom() const { return m_geometry.zoom(); }
    [[nodiscard]] QRect cropRect() const { return m_geometry.cropRect(); }
    [[nodiscard]] int maximumSide() const { return m_maximumSide; }
    void setMaximumSide(int side);

    /// Moves the photo with a drag of (dx, dy) points.
    Q_INVOKABLE void pan(qreal dx, qreal dy);
    /// Zooms by `factor` (above 1: in) about the point (x, y) of the item.
    Q_INVOKABLE void zoomBy(qreal factor, qreal x, qreal y);
    /// Back to the largest centred square.
    Q_INVOKABLE void reset();
    /// Cuts the chosen square out of the full photo, upright and within `maximumSide`, off the
    /// GUI thread, then lets the photo go (the preview stays on screen) and announces `cropped`. Does nothing without a
    /// photo or while a crop runs.
    Q_INVOKABLE void crop();
    /// Lets the full photo go; the preview stays on screen.
    Q_INVOKABLE void release();

Q_SIGNALS:
    void imageChanged();
    void marginChanged();
    void busyChanged();
    void layoutChanged();
    void maximumSideChanged();
    /// The chosen square at full resolution; a null image when it could not be made.
    void cropped(const QImage &square);

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QCoro::Task<> makePreview(DecodedPhoto photo, quint64 generation);
    QCoro::Task<> runCrop(DecodedPhoto photo, QRect rect, int maximumSide);
    void setPreview(const QImage &preview);
    void setBusy(bool busy);
    void changed();

    DecodedPhoto m_photo; // as stored: the only full-resolution copy, until crop() or release()
    QImage m_preview;     // upright, at most PickedPhoto::PreviewSide on its longer side
    bool m_previewChanged = false;
    bool m_busy = false;
    quint64 m_generation = 0; // the photo a preview being made belongs to
    qreal m_margin = 16;
    int m_maximumSide = 0;
    SquareCropGeometry m_geometry;
};
