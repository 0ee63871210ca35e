#include "Platform/Images/NetworkImageFetcher.h"

#include "Platform/Errors/ServiceError.h"
#include "Platform/Images/ImageAddress.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <QCoroSignal>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

enum class Refusal {
    none,
    tooLarge,
    deadline
};

/// What the reply's own handlers gather while the fetch waits.
struct Transfer
{
    Refusal refusal = Refusal::none;
    QByteArray body;
    std::optional<QUrl> redirect;
};

/// One request's outcome: the body, or where the server sends the client next.
struct Hop
{
    QByteArray body;
    std::optional<QUrl> redirect;
};

/// The most a reply buffers before it stops reading from the connection until the body takes it.
constexpr qint64 readChunkBytes = 256 * 1024;
constexpr int maximumRedirects = 5;

ServiceError fetchError(const QString &description, int code)
{
    return ServiceError(description, u"images"_s, code);
}

struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

/// Where a redirect answer points, resolved against the reply's address; absent for any other.
std::optional<QUrl> redirectTarget(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    const QByteArray location = reply->rawHeader("Location");
    if (!redirect || location.isEmpty())
        return std::nullopt;
    return reply->url().resolved(QUrl::fromEncoded(location));
}

/// One GET of `url` without following redirects. @throws ServiceError
QCoro::Task<Hop> fetchOnce(QPointer<QNetworkAccessManager> manager, QUrl url, qint64 maximumBytes, int timeoutMs,
                           int deadlineMs)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    const std::unique_ptr<QNetworkReply, ReplyDeleter> reply(manager->get(request));
    QNetworkReply *raw = reply.get();
    // Without a bound the reply buffers whatever arrives before its readyRead is handled.
    raw->setReadBufferSize(std::min(readChunkBytes, maximumBytes + 1));

    // Decided in the reply's own handlers, so nothing below touches the fetcher after the wait.
    auto transfer = std::make_shared<Transfer>();
    const auto refuse = [raw, transfer](Refusal why) {
        if (transfer->refusal == Refusal::none)
            transfer->refusal = why;
        transfer->body.clear();
        raw->abort();
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, transfer, refuse, maximumBytes] {
        if (transfer->refusal != Refusal::none || transfer->redirect)
            return;
        if ((transfer->redirect = redirectTarget(raw))) {
            raw->abort(); // the redirect's own body is of no use
            return;
        }
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maximumBytes)
            refuse(Refusal::tooLarge);
    });
    // The body is taken as it arrives, so the reply's buffer empties and the limit holds for
    // every byte, whether or not the server announced a length.
    const auto take = [raw, transfer, refuse, maximumBytes] {
        if (transfer->refusal != Refusal::none || transfer->redirect)
            return;
        transfer->body += raw->read(maximumBytes + 1 - transfer->body.size());
        if (transfer->body.size() > maximumBytes)
            refuse(Refusal::tooLarge);
    };
    QObject::connect(raw, &QNetworkReply::readyRead, raw, take);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, raw, [refuse] { refuse(Refusal::deadline); });
    deadline.start(deadlineMs);

    if (!raw->isFinished())
        co_await qCoro(raw, &QNetworkReply::finished);
    deadline.stop();
    if (transfer->refusal == Refusal::none && !transfer->redirect)
        transfer->redirect = redirectTarget(raw);
    take();

    // No address in these texts: image addresses may carry access tokens.
    switch (transfer->refusal) {
    case Refusal::tooLarge: throw fetchError(u"The image is too large to load."_s, 22);
    case Refusal::deadline: throw fetchError(u"The image took too long to load."_s, 25);
    case Refusal::none: break;
    }
    if (transfer->redirect)
        co_return Hop{{}, transfer->redirect};
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (raw->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        if (status >= 300)
            throw fetchError(u"The image could not be loaded (HTTP %1)."_s.arg(status), 23);
        throw fetchError(u"The image could not be loaded (network error %1)."_s.arg(int(raw->error())), 24);
    }
    co_return Hop{std::move(transfer->body), std::nullopt};
}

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
    const QPointer<QNetworkAccessManager> manager = m_manager.get();
    const int timeoutMs = m_timeoutMs;
    const int deadlineMs = m_deadlineMs;
    QElapsedTimer elapsed;
    elapsed.start();
    // Redirects are followed here, one request a hop: under Qt's user-verified policy a chain of
    // more than two hops sends its later hops several times.
    for (int redirects = 0;; ++redirects) {
        if (!manager)
            throw fetchError(u"The image loader was closed."_s, 24);
        const qint64 remainingMs = std::max<qint64>(0, deadlineMs - elapsed.elapsed());
        Hop hop = co_await fetchOnce(manager, url, maximumBytes, timeoutMs, int(remainingMs));
        if (!hop.redirect)
            co_return std::move(hop.body);
        if (ImageAddress(*hop.redirect).source() != ImageAddress::Source::network)
            throw fetchError(u"The image address redirects to an address that is not allowed."_s, 21);
        if (redirects == maximumRedirects)
            throw fetchError(u"The image address redirects too many times."_s, 26);
        url = *hop.redirect;
    }
}
