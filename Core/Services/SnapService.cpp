/*
 * Wraps an image as the only sticker of a snap and hands it to the kit with a one-shot completion
 * handler. It awaits the handler's answer and rethrows any error the kit reports.
 */
#include "Core/Services/SnapService.h"

#include "Platform/Share/OnceCompletion.h"

#include <QCoroFuture>

SnapService::SnapService(std::unique_ptr<SnapchatApi> snapAPI)
    : m_snapAPI(std::move(snapAPI))
{
}

SnapService::~SnapService() = default;

QCoro::Task<> SnapService::shareSticker(QImage image)
{
    SnapContent content;
    content.setSticker(SnapSticker(std::move(image)));
    OnceCompletion<std::optional<ServiceError>> completion;
    const QFuture<std::optional<ServiceError>> answer = completion.future();
    m_snapAPI->startSending(std::move(content), completion.takeHandler());
    const std::optional<ServiceError> error = co_await answer;
    if (error)
        throw *error;
}
