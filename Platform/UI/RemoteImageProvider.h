#pragma once

#include <QQuickAsyncImageProvider>
#include <QUrl>

#include <memory>

class ImagePipeline;
class QQmlEngine;

/// Serves images by address to QML as "image://remoteimage/<address>" (sourceFor() forms it),
/// through an ImagePipeline, so every Image, every RemoteImage and the C++ callers of one engine
/// share the pipeline's caches and its one load per address. A requested size with both sides
/// scales the image down, its aspect ratio kept, until it just covers that size (what an
/// aspect-filling image needs); with one side, to that side. A refused address, a corrupt or
/// oversized image is the image's error.
class RemoteImageProvider : public QQuickAsyncImageProvider
{
public:
    static constexpr const char16_t *providerId = u"remoteimage";

    ~RemoteImageProvider() override;

    /// Installs the provider in `engine` unless it has one: over `pipeline` (not owned; it must
    /// outlive the engine) or, when null, over a pipeline of its own with the default caches.
    static void install(QQmlEngine *engine, ImagePipeline *pipeline = nullptr);
    /// The pipeline of the provider installed in `engine`, installing the default one when
    /// there is none; null without an engine. For C++ callers that share the engine's caches.
    [[nodiscard]] static ImagePipeline *pipeline(QQmlEngine *engine);

    /// The provider's address of `address`; empty for an empty address.
    [[nodiscard]] static QUrl sourceFor(const QUrl &address);
    /// The address inside a provider id (the part of the provider's address after its name).
    [[nodiscard]] static QUrl addressOf(const QString &id);

    /// `image` scaled down, aspect ratio kept, until it just covers `requested` (a side of 0 is
    /// free); never enlarged; the image itself for an empty request.
    [[nodiscard]] static QImage scaledToCover(const QImage &image, QSize requested);

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    RemoteImageProvider(ImagePipeline *pipeline, ImagePipeline *owned);

    ImagePipeline *m_pipeline;
    ImagePipeline *m_owned; // deleted on its own thread
};
