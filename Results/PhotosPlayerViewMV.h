#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class ImagePipeline;

/// The image viewer's state: the images of the strip, the selected one, and the share image
/// made from the selection (the selected image at 1024 x 1024 points with the flavour's
/// watermark, at the main screen's scale, with its PNG data), ready before any share tap.
///
/// Each preparation is tagged with the address it loads: an answer for an address that is no
/// longer selected is dropped, and the share image is cleared the moment the selection changes,
/// so what can be shared is always the image on screen, never an earlier one nor an empty one.
class PhotosPlayerViewMV : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The images of the thumbnail strip, in order; set by the screen.
    Q_PROPERTY(QList<QUrl> images READ images WRITE setImages NOTIFY imagesChanged)
    /// The image shown large and outlined in the strip. A change clears the share image and
    /// prepares the new one.
    Q_PROPERTY(QUrl selectedImage READ selectedImage WRITE setSelectedImage NOTIFY selectedImageChanged)
    /// Whether the share buttons show; set by the screen.
    Q_PROPERTY(bool shareActivated READ shareActivated WRITE setShareActivated NOTIFY shareActivatedChanged)
    /// The share image of the selected image; null until it is ready (and after a failed load).
    Q_PROPERTY(QImage sharableImage READ sharableImage NOTIFY sharableImageChanged)
    /// The share image as PNG data, made with it; empty while there is none.
    Q_PROPERTY(QByteArray sharablePng READ sharablePng NOTIFY sharableImageChanged)
    /// True once the share image of the selected image is ready.
    Q_PROPERTY(bool shareImageReady READ shareImageReady NOTIFY sharableImageChanged)
    /// The address the share image was made from; empty while there is none.
    Q_PROPERTY(QUrl sharableImageSource READ sharableImageSource NOTIFY sharableImageChanged)

public:
    explicit PhotosPlayerViewMV(QObject *parent = nullptr);
    ~PhotosPlayerViewMV() override;

    [[nodiscard]] QList<QUrl> images() const { return m_images; }
    void setImages(const QList<QUrl> &images);
    [[nodiscard]] QUrl selectedImage() const { return m_selected; }
    void setSelectedImage(const QUrl &image);
    [[nodiscard]] bool shareActivated() const { return m_shareActivated; }
    void setShareActivated(bool shareActivated);
    [[nodiscard]] QImage sharableImage() const { return m_sharable; }
    [[nodiscard]] QByteArray sharablePng() const { return m_sharablePng; }
    [[nodiscard]] bool shareImageReady() const { return !m_sharable.isNull(); }
    [[nodiscard]] QUrl sharableImageSource() const { return m_sharableSource; }

    /// Prepares the share image of the selection unless it is ready or on its way (the screen
    /// calls it when it appears; a failed one is tried again then).
    Q_INVOKABLE void prepareShareImage();

    /// Loads through `pipeline` instead of the QML engine's (C++ tests).
    void setPipeline(ImagePipeline *pipeline);
    /// Device pixels per point of the share image; the main screen's by default.
    void setScale(qreal scale);

    /// A share image with its PNG data; both empty for none.
    struct SharePicture
    {
        QImage image;
        QByteArray png;
    };

Q_SIGNALS:
    void imagesChanged();
    void selectedImageChanged();
    void shareActivatedChanged();
    void sharableImageChanged();

private:
    QCoro::Task<> prepare(QUrl url, QPointer<ImagePipeline> pipeline);
    [[nodiscard]] ImagePipeline *pipeline() const;
    void setSharable(SharePicture picture, QUrl source);

    QList<QUrl> m_images;
    QUrl m_selected;
    bool m_shareActivated = false;
    QImage m_sharable;
    QByteArray m_sharablePng;
    QUrl m_sharableSource;
    QSet<QUrl> m_preparing;
    QPointer<ImagePipeline> m_pipeline;
    qreal m_scale = 0;
};
