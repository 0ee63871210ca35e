#pragma once

#include "Core/Presentation/ScreenViewModel.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class ImagePipeline;

/// The image viewer's state: the images of the strip, the selected one, and, while sharing is on,
/// the share image made from the selection (the selected image at 1024 x 1024 points with the
/// flavour's watermark, at the main screen's scale, with its PNG data), ready before any share tap.
/// Without sharing nothing is prepared.
///
/// Each preparation is tagged with the address it loads: an answer for an address that is no
/// longer selected is dropped, and the share image is cleared the moment the selection changes,
/// so what can be shared is always the image on screen, never an earlier one nor an empty one.
/// A failed load is kept as `Failed` until the next selection, appearance or retry.
class PhotosPlayerViewMV : public ScreenViewModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The images of the thumbnail strip, in order; set by the screen.
    Q_PROPERTY(QList<QUrl> images READ images WRITE setImages NOTIFY imagesChanged)
    /// The image shown large and outlined in the strip. A change clears the share image and
    /// prepares the new one.
    Q_PROPERTY(QUrl selectedImage READ selectedImage WRITE setSelectedImage NOTIFY selectedImageChanged)
    /// Whether the share buttons show, and so whether a share image is made; set by the screen.
    /// Turning it on prepares the selection's share image, turning it off drops it.
    Q_PROPERTY(bool shareActivated READ shareActivated WRITE setShareActivated NOTIFY shareActivatedChanged)
    /// The share image of the selected image; null until it is ready (and after a failed load).
    Q_PROPERTY(QImage sharableImage READ sharableImage NOTIFY sharableImageChanged)
    /// The share image as PNG data, made with it; empty while there is none.
    Q_PROPERTY(QByteArray sharablePng READ sharablePng NOTIFY sharableImageChanged)
    /// True once the share image of the selected image is ready.
    Q_PROPERTY(bool shareImageReady READ shareImageReady NOTIFY sharableImageChanged)
    /// The address the share image was made from; empty while there is none.
    Q_PROPERTY(QUrl sharableImageSource READ sharableImageSource NOTIFY sharableImageChanged)
    /// Where the selection's share image stands (a ShareImageState value).
    Q_PROPERTY(ShareImageState shareImageState READ shareImageState NOTIFY shareImageStateChanged)
    /// What the share row says while the selected image could not be loaded.
    Q_PROPERTY(QString shareImageFailedText READ shareImageFailedText CONSTANT)

public:
    /// No share image (sharing off or nothing selected), one on its way, ready, or the selected
    /// image could not be loaded.
    enum ShareImageState {
        NoShareImage,
        Preparing,
        Ready,
        Failed
    };
    Q_ENUM(ShareImageState)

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
    [[nodiscard]] ShareImageState shareImageState() const { return m_state; }
    [[nodiscard]] QString shareImageFailedText() const;

    /// Prepares the share image of the selection while sharing is on, unless it is ready or on its
    /// way (the screen calls it on a tap on the row of a failed one, which is tried again then).
    Q_INVOKABLE void prepareShareImage();
    /// Prepares the share image (`prepareShareImage`).
    void appeared() override;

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
    void shareImageStateChanged();

private:
    QCoro::Task<> prepare(QUrl url, QPointer<ImagePipeline> pipeline);
    [[nodiscard]] ImagePipeline *pipeline() const;
    void setSharable(SharePicture picture, QUrl source);
    void updateState();

    QList<QUrl> m_images;
    QUrl m_selected;
    bool m_shareActivated = false;
    QImage m_sharable;
    QByteArray m_sharablePng;
    QUrl m_sharableSource;
    QSet<QUrl> m_preparing;
    QUrl m_failed;
    ShareImageState m_state = NoShareImage;
    QPointer<ImagePipeline> m_pipeline;
    qreal m_scale = 0;
};
