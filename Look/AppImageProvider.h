#pragma once

#include <QQuickImageProvider>

/// Serves the app's images to QML as "image://appimage/<case>" (in the colours they were drawn
/// in) or "image://appimage/<case>?tint=<aarrggbb>" (a template case in that colour). The case
/// names are those of AppImage ("arrowLeft"). An unknown case or missing asset gives a
/// transparent image.
class AppImageProvider : public QQuickImageProvider
{
public:
    AppImageProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    static constexpr const char16_t *providerId = u"appimage";
};
