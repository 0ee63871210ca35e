/*
 * Sends a Snapchat sticker as far as this desktop allows. It checks the kit flag and the sticker
 * image, puts the PNG on the pasteboard, asks the opener about Snapchat's share address, and
 * reports the result. startSending() starts the send coroutine without awaiting it. Each return
 * path of send() ends by queuing the completion on the application object, so the caller gets its
 * answer later from the event loop.
 */
#include "Platform/Share/SnapchatApi.h"

#include "Platform/Images/PngData.h"
#include "Platform/Share/DesktopUrlOpener.h"
#include "Platform/Share/ShareLog.h"
#include "Platform/Share/SystemPasteboard.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

ServiceError kitError(const QString &description, int code)
{
    return ServiceError(description, u"snapchat"_s, code);
}

/// The kit answers later, never inside the call that started the send.
void answerLater(SnapchatApi::Completion completion, std::optional<ServiceError> error)
{
    // Posting to the application object with a queued connection runs the completion in the event
    // loop after the current call returns, even when the send finished without waiting.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [completion = std::move(completion), error = std::move(error)] { completion(error); }, Qt::QueuedConnection);
}

} // namespace

SnapchatApi::SnapchatApi()
    : SnapchatApi(std::make_unique<SystemPasteboard>(), std::make_unique<DesktopUrlOpener>())
{
}

SnapchatApi::SnapchatApi(std::unique_ptr<Pasteboard> pasteboard, std::unique_ptr<UrlOpener> opener)
    : m_pasteboard(std::move(pasteboard))
    , m_opener(std::move(opener))
{
}

SnapchatApi::~SnapchatApi() = default;

void SnapchatApi::startSending(SnapContent content, Completion completion)
{
    // The returned task is not awaited; the caller learns the outcome only through completion.
    send(std::move(content), std::move(completion));
}

QCoro::Task<> SnapchatApi::send(SnapContent content, Completion completion)
{
    if (!s_initialized) {
        answerLater(std::move(completion), kitError(u"The Snapchat kit is not initialised."_s, kitNotInitialized));
        co_return;
    }
    // A missing sticker and an image that cannot be turned into PNG both end with code 2.
    const std::optional<QByteArray> sticker = content.sticker() ? pngData(content.sticker()->image()) : std::nullopt;
    if (!sticker) {
        answerLater(std::move(completion), kitError(u"The sticker has no image."_s, noStickerImage));
        co_return;
    }
    // The sticker goes on the pasteboard before Snapchat is looked for, so it stays there for five
    // minutes even when the send then fails.
    m_pasteboard->setItems({{{QStringView(stickerType).toString(), *sticker}}}, PasteboardOptions::handOver());
    const QUrl address(QStringView(shareAddress).toString());
    if (!m_opener->canOpenURL(address)) {
        qCInfo(lcShare) << "Snapchat is not installed; the sticker is on the pasteboard";
        answerLater(std::move(completion), kitError(u"Snapchat is not installed on this device."_s, snapchatNotInstalled));
        co_return;
    }
    // Nothing of the kit is used after the wait, so the kit may go meanwhile.
    const bool opened = co_await m_opener->open(address, {});
    answerLater(std::move(completion),
                opened ? std::nullopt : std::optional(kitError(u"Snapchat could not be opened."_s, openFailed)));
}
