#pragma once

#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QThreadPool>
#include <QUrl>

class QQmlEngine;

/// Serves the photo picker's thumbnails as "image://photothumbnail/<file>" (sourceFor() forms
/// it). Each file is read as an import reads it (PhotoFile, at most the loader's byte limit) and
/// decoded by PhotoDecoder under its default limits at the size asked for, upright, on a small
/// pool of its own: whatever a folder holds, a thumbnail costs at most those limits, never waits
/// for another process, and a slow one holds up only its own thread. A file that is not a photo
/// file or not a photo is the image's error; a request cancelled before its turn reads nothing.
class PhotoThumbnailProvider : public QQuickAsyncImageProvider
{
public:
    static constexpr const char16_t *providerId = u"photothumbnail";
    /// The side a thumbnail is decoded at when none is asked for, and the most asked for.
    static constexpr int DefaultSide = 256;
    static constexpr int MaximumSide = 1024;

    PhotoThumbnailProvider();
    ~PhotoThumbnailProvider() override;

    /// Installs a provider in `engine` unless it has one.
    static void install(QQmlEngine *engine);
    /// The provider's address of the local file at `fileUrl`; empty for any other URL.
    [[nodiscard]] static QUrl sourceFor(const QUrl &fileUrl);

    /// The thumbnail of the photo file at `path`, scaled down, aspect ratio kept, until it just
    /// covers `requested` (at most MaximumSide a side). Blocking, for any thread.
    /// @throws ServiceError when the file cannot be read or decoded.
    [[nodiscard]] static QImage thumbnail(const QString &path, QSize requested);

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    QThreadPool m_pool;
};
