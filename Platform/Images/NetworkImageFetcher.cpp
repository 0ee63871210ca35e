#include "Platform/Images/NetworkImageFetcher.h"

#include "Platform/Errors/ServiceError.h"
#include "Platform/Images/ImageAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <QCoroSignal>

using namespace Qt::StringLiterals;

namespace {

enum class Refusal { none, redirect, tooLarge, deadline };

/// What the reply's own handlers gather while the fetch waits.
struct Transfer
{
    Refusal refusal = Refusal::none;
    QByteArray body;
};

/// The most a reply buffers before it stops reading from the connection until the body takes it.
constexpr qint64 readChunkBytes = 256 * 1024;

ServiceError fetchError(const QString &description, int code)
{
    return ServiceError(description, u"images"_s, code);
}

struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

} // namespace

NetworkImageFetcher::NetworkImageFetcher(int timeoutMs, int deadlineMs)
    : m_timeoutMs(timeoutMs)
    , m_deadlineMs(deadlineMs)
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
    // Without a bound the reply buffers whatever arrives before its readyRead is handled.
    raw->setReadBufferSize(std::min(readChunkBytes, maximumBytes + 1));

    // Decided in the reply's own handlers, so nothing below touches `this` after the wait.
    auto transfer = std::make_shared<Transfer>();
    const auto refuse = [raw, transfer](Refusal why) {
        if (transfer->refusal == Refusal::none)
            transfer->refusal = why;
        transfer->body.clear();
        raw->abort();
    };
    QObject::connect(raw, &QNetworkReply::redirected, raw, [raw, refuse](const QUrl &target) {
        if (ImageAddress(target).source() == ImageAddress::Source::network)
            Q_EMIT raw->redirectAllowed();
        else
            refuse(Refusal::redirect);
    });
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, refuse, maximumBytes] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maximumBytes)
            refuse(Refusal::tooLarge);
    });
    // The body is taken as it arrives, so the reply's buffer empties and the limit holds for
    // every byte, whether or not the server announced a length.
    const auto take = [raw, transfer, refuse, maximumBytes] {
        if (transfer->refusal != Refusal::none)
            return;
        transfer->body += raw->read(maximumBytes + 1 - transfer->body.size());
        if (transfer->body.size() > maximumBytes)
            refuse(Refusal::tooLarge);
    };
    QObject::connect(raw, &QNetworkReply::readyRead, raw, take);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, raw, [refuse] { refuse(Refusal::deadline); });
    deadline.start(m_deadlineMs);

    if (!raw->isFinished())
        co_await qCoro(raw, &QNetworkReply::finished);
    deadline.stop();
    take();

    // No address in these texts: image addresses may carry access tokens.
    switch (transfer->refusal) {
    case Refusal::redirect: throw fetchError(u"The image address redirects to an address that is not allowed."_s, 21);
    case Refusal::tooLarge: throw fetchError(u"The image is too large to load."_s, 22);
    case Refusal::deadline: throw fetchError(u"The image took too long to load."_s, 25);
    case Refusal::none: break;
    }
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (raw->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        if (status >= 300)
            throw fetchError(u"The image could not be loaded (HTTP %1)."_s.arg(status), 23);
        throw fetchError(u"The image could not be loaded (network error %1)."_s.arg(int(raw->error())), 24);
    }
    co_return std::move(transfer->body);
}
