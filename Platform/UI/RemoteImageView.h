#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class ImagePipeline;
struct ImageLoadResult;

/// The image of an address filling the item with its aspect ratio kept (the middle shows), with
/// rounded corners, loaded through the engine's image pipeline (RemoteImageProvider), so it
/// shares the caches of every other image of the engine. Draws nothing, and has no texture, until
/// the image is ready: RemoteImage puts a placeholder under it. The scaling to the item's pixels
/// runs off the GUI thread; painting only copies.
class RemoteImageView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    /// The image's address (file, qrc, https, or http on this machine); empty for none.
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    /// Radius of the corners, in points.
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    /// Null without an address, Loading, Ready once the image can be drawn, or Error.
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    /// Why the image could not be loaded; empty unless the status is Error.
    Q_PROPERTY(QString errorString READ errorString NOTIFY statusChanged)
    /// The loaded image's size in pixels; empty until it is loaded.
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY statusChanged)

public:
    enum class Status {
        Null,
        Loading,
        Ready,
        Error
    };
    Q_ENUM(Status)

    explicit RemoteImageView(QQuickItem *parent = nullptr);
    ~RemoteImageView() override;

    [[nodiscard]] QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    [[nodiscard]] qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    [[nodiscard]] Status status() const { return m_status; }
    [[nodiscard]] QString errorString() const { return m_errorString; }
    [[nodiscard]] QSize imageSize() const { return m_imageSize; }

    /// Loads through `pipeline` instead of the engine's (for items made outside QML).
    void setPipeline(ImagePipeline *pipeline);
    /// Loads the source again after it could not be loaded; does nothing in any other status.
    Q_INVOKABLE void reload();

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void radiusChanged();
    void statusChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void load();
    void request(int generation);
    void loaded(int generation, const ImageLoadResult &result);
    void fill();
    QCoro::Task<> makeFilled(QImage image, QSize pixels, int generation);
    void setStatus(Status status, QString errorString = {});
    /// Schedules a paint once the item has drawn an image; before that it has no texture.
    void repaint();
    [[nodiscard]] QSize pixelSize() const;

    QUrl m_source;
    qreal m_radius = 0;
    Status m_status = Status::Null;
    QString m_errorString;
    QPointer<ImagePipeline> m_pipeline;
    QImage m_image; // as loaded, until it is drawn at the item's size
    QSize m_imageSize;
    bool m_reloading = false; // loading the image again for a new size
    QImage m_filled;          // the part that shows, at the item's pixel size
    QSize m_fillingTo;
    int m_generation = 0; // of the source; answers for an older one are dropped
};
