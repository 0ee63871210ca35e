#include "Platform/Images/NetworkImageFetcher.h"

#include "Platform/Errors/ServiceError.h"
#include "Platform/Images/ImageAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace {

enum class Refusal { none, redirect, tooLarge };

ServiceError fetchError(const QString &description, int code)
{
    return ServiceError(description, u"images"_s, code);
}

struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

} // namespace

NetworkImageFetcher::NetworkImageFetcher(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

NetworkImageFetcher::~NetworkImageFetcher() = default;

QCoro::Task<QByteArray> NetworkImageFetcher::fetch(QUrl url, qint64 maximumBytes)
{
    if (ImageAddress(url).source() != ImageAddress::Source::network)
        throw fetchError(u"The image address is not allowed."_s, 20);
    if (!m_manager)
        m_manager = std::make_unique<QNetworkAccessManager>();

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(m_timeoutMs);
    const std::unique_ptr<QNetworkReply, ReplyDeleter> reply(m_manager->get(request));
    QNetworkReply *raw = reply.get();

    // Decided in the reply's own handlers, so nothing below touches `this` after the wait.
    auto refusal = std::make_shared<Refusal>(Refusal::none);
    QObject::connect(raw, &QNetworkReply::redirected, raw, [raw, refusal](const QUrl &target) {
        if (ImageAddress(target).source() == ImageAddress::Source::network) {
            Q_EMIT raw->redirectAllowed();
        } else {
            *refusal = Refusal::redirect;
            raw->abort();
        }
    });
    const auto checkSize = [raw, refusal, maximumBytes] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if ((length.isValid() && length.toLongLong() > maximumBytes) || raw->bytesAvailable() > maximumBytes) {
            *refusal = Refusal::tooLarge;
            raw->abort();
        }
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, checkSize);
    QObject::connect(raw, &QNetworkReply::readyRead, raw, checkSize);

    if (!raw->isFinished())
        co_await qCoro(raw, &QNetworkReply::finished);

    // No address in these texts: image addresses may carry access tokens.
    switch (*refusal) {
    case Refusal::redirect: throw fetchError(u"The image address redirects to an address that is not allowed."_s, 21);
    case Refusal::tooLarge: throw fetchError(u"The image is too large to load."_s, 22);
    case Refusal::none: break;
    }
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (raw->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        if (status >= 300)
            throw fetchError(u"The image could not be loaded (HTTP %1)."_s.arg(status), 23);
        throw fetchError(u"The image could not be loaded (network error %1)."_s.arg(int(raw->error())), 24);
    }
    QByteArray bytes = raw->readAll();
    if (bytes.size() > maximumBytes)
        throw fetchError(u"The image is too large to load."_s, 22);
    co_return bytes;
}
