#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

/// An image filling the item with its aspect ratio kept, cut to the item (so the middle of the
/// image shows), with rounded corners.
class PhotoThumbnail : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    /// The picture; a null image draws nothing.
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    /// Radius of the corners, in points.
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit PhotoThumbnail(QQuickItem *parent = nullptr);

    [[nodiscard]] QImage image() const { return m_image; }
    void setImage(const QImage &image);
    [[nodiscard]] qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    /// The part of an image of `imageSize` that fills a frame of `frame` with the aspect ratio
    /// kept: all of one side, the middle of the other.
    [[nodiscard]] static QRectF filledSource(const QSizeF &imageSize, const QSizeF &frame);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void imageChanged();
    void cornerRadiusChanged();

private:
    QImage m_image;
    QImage m_scaled; // m_image's visible part at the size last painted
    qreal m_cornerRadius = 0;
};
