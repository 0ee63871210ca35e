#pragma once

#include "Platform/Share/TikTokShareResponse.h"

#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class TikTokOpenSdk;
class UrlOpener;

/// Stand-in of the TikTok share kit's request: which library photos to hand over, and how.
/// Sending does what this device can: it forms the kit's address to TikTok (the app's client key,
/// the media and the library identifiers) and asks whether it can be opened; since TikTok does
/// not run here, the answer is the kit's "unsupported" response. Without a registered app id the
/// answer is a common failure. GUI thread.
class TikTokShareRequest
{
public:
    enum class MediaType {
        image = 0,
        video = 1
    };

    /// Called once, later, on the GUI thread, with the kit's answer.
    using Completion = std::function<void(TikTokShareResponse response)>;

    /// The scheme of the kit's address to TikTok.
    static constexpr const char16_t *shareScheme = u"tiktoksharesdk";

    /// A request of no registered app: every send answers with a failure.
    TikTokShareRequest();
    /// A request of the app registered with `sdk` (which must outlive the request), asking
    /// `opener` (the desktop's by default) whether TikTok is there.
    explicit TikTokShareRequest(const TikTokOpenSdk &sdk, std::shared_ptr<UrlOpener> opener = {});
    virtual ~TikTokShareRequest();

    /// Library identifiers of the photos to share.
    QStringList localIdentifiers;
    MediaType mediaType = MediaType::image;
    /// 0: the kit's default share format.
    int shareFormat = 0;

    /// A new request of the same app and opener, its share fields at their defaults.
    [[nodiscard]] virtual std::unique_ptr<TikTokShareRequest> fresh() const;
    /// Sends the request; `completion` is called exactly once.
    virtual void send(Completion completion);

    /// The kit's address for this request; empty without a registered app id.
    [[nodiscard]] QUrl shareAddress() const;

private:
    const TikTokOpenSdk *m_sdk = nullptr;
    std::shared_ptr<UrlOpener> m_opener;
};
