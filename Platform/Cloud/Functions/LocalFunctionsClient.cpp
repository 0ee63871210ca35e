/*
 * Serves callable functions from handlers registered in this process. call finds the handler by
 * name, builds the caller's context from the identity source, and creates a PendingCall that the
 * handler coroutine and a single-shot timer share. Whichever settles it first decides the outcome.
 * call then waits for the settled signal if needed, and either throws the stored error or returns
 * the result.
 */
#include "Platform/Cloud/Functions/LocalFunctionsClient.h"

#include "Platform/Cloud/CloudLog.h"

#include <QCoroSignal>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace Cloud {

ServiceError functionsError(FunctionsErrorCode code, QString message)
{
    return ServiceError(std::move(message), u"functions"_s, int(code));
}

namespace {

/// One call in flight: settled once, by the handler's answer or by the time-out.
class PendingCall : public QObject
{
    Q_OBJECT
public:
    void settle(std::optional<Value> result, std::optional<ServiceError> error)
    {
        // Settling happens at most once, so the timer and the handler cannot both decide the
        // outcome.
        if (done)
            return; // a late answer after the time-out is dropped
        done = true;
        this->result = std::move(result);
        this->error = std::move(error);
        Q_EMIT settled();
    }

    bool done = false;
    std::optional<Value> result;
    std::optional<ServiceError> error;

Q_SIGNALS:
    void settled();
};

// Holds the PendingCall by shared_ptr so it stays alive while a handler is still running after
// call has timed out and returned.
QCoro::Task<> runHandler(std::shared_ptr<PendingCall> pending, LocalFunctionsClient::Handler handler,
                         CallContext context, Value data)
{
    try {
        Value result = co_await handler(std::move(context), std::move(data));
        pending->settle(std::move(result), std::nullopt);
    } catch (const ServiceError &error) {
        // Functions-domain errors reach the caller as they are; any other error is logged here and
        // reaches the caller only as Internal with the bare message "INTERNAL".
        if (error.domain() == u"functions")
            pending->settle(std::nullopt, error);
        else
            pending->settle(std::nullopt, functionsError(FunctionsErrorCode::Internal, u"INTERNAL"_s));
        if (error.domain() != u"functions")
            qCWarning(lcCloudFunctions).noquote() << "callable failed:" << error.description();
    } catch (const std::exception &error) {
        qCWarning(lcCloudFunctions) << "callable failed:" << error.what();
        pending->settle(std::nullopt, functionsError(FunctionsErrorCode::Internal, u"INTERNAL"_s));
    }
}

} // namespace

LocalFunctionsClient::LocalFunctionsClient(const IdentitySource *identity, QObject *parent)
    : QObject(parent)
    , m_identity(identity)
{
}

QCoro::Task<Value> LocalFunctionsClient::call(QString name, Value data, std::chrono::milliseconds timeout)
{
    const auto handler = m_handlers.constFind(name);
    if (handler == m_handlers.cend())
        throw functionsError(FunctionsErrorCode::NotFound, u"NOT FOUND"_s);
    // With no identity source the callee sees a default-constructed CallerIdentity.
    CallContext context{m_identity ? m_identity->currentIdentity() : CallerIdentity{}};

    auto pending = std::make_shared<PendingCall>();
    // The timer covers the whole call, not just a quiet spell within it.
    QTimer timer;
    timer.setSingleShot(true);
    // The lambda's context object is the PendingCall, and the timer lives in this frame, so
    // neither can fire into a finished call.
    QObject::connect(&timer, &QTimer::timeout, pending.get(), [call = pending.get()] {
        call->settle(std::nullopt, functionsError(FunctionsErrorCode::DeadlineExceeded, u"The request timed out."_s));
    });
    timer.start(timeout);
    // QCoro tasks start eagerly, so a handler that never suspends has already settled the call by
    // the next line; that is why done is checked before waiting.
    runHandler(pending, *handler, std::move(context), std::move(data));
    if (!pending->done)
        co_await qCoro(pending.get(), &PendingCall::settled);
    if (pending->error)
        throw *pending->error;
    // No error means settle stored a value, so result is set here.
    co_return std::move(*pending->result); // this call's own result, used once
}

} // namespace Cloud

#include "LocalFunctionsClient.moc"
