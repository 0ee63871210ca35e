/*
 * Builds the TikTok share address from the request's fields and the kit's registered id. A send is
 * answered with a TikTokShareResponse chosen by whether that address can be built and opened. The
 * request only reads the kit, which it does not own. The opener is shared, so copies made by
 * fresh() reuse it. Every send ends in a queued completion.
 */
#include "Platform/Share/TikTokShareRequest.h"

#include "Platform/Share/DesktopUrlOpener.h"
#include "Platform/Share/ShareLog.h"
#include "Platform/Share/TikTokOpenSdk.h"

#include <QCoreApplication>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

TikTokShareRequest::TikTokShareRequest()
    : m_opener(std::make_shared<DesktopUrlOpener>())
{
}

TikTokShareRequest::TikTokShareRequest(const TikTokOpenSdk &sdk, std::shared_ptr<UrlOpener> opener)
    : m_sdk(&sdk)
    , m_opener(opener ? std::move(opener) : std::make_shared<DesktopUrlOpener>())
{
}

TikTokShareRequest::~TikTokShareRequest() = default;

// Only the kit and opener links are copied; the other fields are those of a newly made request.
std::unique_ptr<TikTokShareRequest> TikTokShareRequest::fresh() const
{
    auto request = std::make_unique<TikTokShareRequest>();
    request->m_sdk = m_sdk;
    request->m_opener = m_opener;
    return request;
}

QUrl TikTokShareRequest::shareAddress() const
{
    // Without a kit or a registered id the address is empty, which send() reports as "common".
    if (!m_sdk || m_sdk->appId().isEmpty())
        return {};
    // With the id "abc", an image and the identifiers a and b, the query holds client_key=abc,
    // media_type=image, share_format, local_identifiers=a,b and callback_scheme=tiktokshare-abc,
    // under the shareScheme scheme and the host "share".
    QUrlQuery query;
    query.addQueryItem(u"client_key"_s, m_sdk->appId());
    query.addQueryItem(u"media_type"_s, mediaType == MediaType::image ? u"image"_s : u"video"_s);
    query.addQueryItem(u"share_format"_s, QString::number(shareFormat));
    query.addQueryItem(u"local_identifiers"_s, localIdentifiers.join(u','));
    query.addQueryItem(u"callback_scheme"_s, m_sdk->callbackScheme());
    QUrl address;
    address.setScheme(QStringView(shareScheme).toString());
    address.setHost(u"share"_s);
    address.setQuery(query);
    return address;
}

void TikTokShareRequest::send(Completion completion)
{
    TikTokShareResponse response;
    const QUrl address = shareAddress();
    if (address.isEmpty()) {
        response = {TikTokShareResponse::common, u"The app is not registered with TikTok."_s};
    } else if (!m_opener->canOpenURL(address)) {
        qCInfo(lcShare) << "TikTok is not installed; the photo stays in the library";
        response = {TikTokShareResponse::unsupported, u"TikTok is not installed on this device."_s};
    } else {
        // Where TikTok runs, its answer comes back through the kit's share-back address; no
        // such app is known to this stand-in.
        response = {TikTokShareResponse::sendFailed, u"TikTok did not answer."_s};
    }
    // The kit answers later, never inside the send.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [completion = std::move(completion), response] { completion(response); },
        Qt::QueuedConnection);
}
