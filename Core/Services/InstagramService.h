#pragma once

#include "Core/Flavour/Flavour.h"

#include <QImage>
#include <QString>

#include <QCoroTask>

#include <memory>

class Pasteboard;
class UrlOpener;

/// Shares images to Instagram Stories as the story's background: the image goes on the general
/// pasteboard as PNG data, then Stories' address is opened with this app named as the source
/// application. No state between shares.
class InstagramService
{
public:
    /// The pasteboard type Stories reads the background image from.
    static constexpr const char16_t *backgroundImageType = u"com.instagram.sharedSticker.backgroundImage";
    /// Stories' address, followed by the app's Facebook app id.
    static constexpr const char16_t *storiesAddressPrefix = u"instagram-stories://share?source_application=";

    /// @param facebookAppId names this app to Instagram; may be empty.
    /// @param pasteboard, opener the system pasteboard and the desktop's opener when null.
    explicit InstagramService(QString facebookAppId = ::facebookAppId(), std::shared_ptr<Pasteboard> pasteboard = {},
                              std::shared_ptr<UrlOpener> opener = {});
    virtual ~InstagramService();

    /// Hands `image` to Stories. Returns at once, doing nothing, when the image has no PNG
    /// representation; Instagram missing or refusing the address is not a failure (the image
    /// stays on the pasteboard). Never throws.
    virtual QCoro::Task<> share(QImage image);

    /// The id that names this app to Instagram; may be empty.
    [[nodiscard]] const QString &facebookAppId() const { return m_facebookAppId; }

private:
    QString m_facebookAppId;
    // Shared with running shares, so a share may outlive the service.
    std::shared_ptr<Pasteboard> m_pasteboard;
    std::shared_ptr<UrlOpener> m_opener;
};
