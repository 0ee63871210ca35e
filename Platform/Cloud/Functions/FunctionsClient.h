#pragma once

#include "Platform/Cloud/Auth/AuthClient.h"
#include "Platform/Cloud/Value.h"
#include "Platform/Errors/ServiceError.h"

#include <QCoroTask>
#include <QString>

#include <chrono>

namespace Cloud {

/// Codes of callable failures (ServiceError::code, domain "functions").
enum class FunctionsErrorCode {
    Cancelled = 1,
    Unknown,
    InvalidArgument,
    DeadlineExceeded,
    NotFound,
    AlreadyExists,
    PermissionDenied,
    ResourceExhausted,
    FailedPrecondition,
    Aborted,
    OutOfRange,
    Unimplemented,
    Internal,
    Unavailable,
    DataLoss,
    Unauthenticated
};

/// A callable failure as the callee reports it and the caller receives it.
[[nodiscard]] ServiceError functionsError(FunctionsErrorCode code, QString message);

/// What the callee learns about a call besides its data.
struct CallContext
{
    /// Who is calling, as the authentication client vouches for it; never taken from the data.
    CallerIdentity caller;
};

/// The client of the cloud's callable functions.
class FunctionsClient
{
public:
    virtual ~FunctionsClient() = default;

    /// Calls the function `name` with `data`, carrying the caller's identity, and answers the
    /// function's result data. The whole call, answer included, takes at most `timeout`.
    /// @throws ServiceError (domain "functions"): DeadlineExceeded after the time-out, NotFound
    /// for an unknown name, or the error the function answered.
    virtual QCoro::Task<Value> call(QString name, Value data, std::chrono::milliseconds timeout) = 0;
};

/// A reference to one callable by name, with its own time-out. Cheap to copy; the client must
/// outlive every call made through it.
class Callable
{
public:
    /// The client library's default time-out of a call.
    static constexpr std::chrono::milliseconds defaultTimeout{std::chrono::seconds(70)};

    Callable(FunctionsClient &client, QString name)
        : m_client(&client)
        , m_name(std::move(name))
    {}

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] std::chrono::milliseconds timeout() const { return m_timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    /// Calls it (see FunctionsClient::call). @throws ServiceError.
    [[nodiscard]] QCoro::Task<Value> call(Value data) const { return m_client->call(m_name, std::move(data), m_timeout); }

private:
    FunctionsClient *m_client;
    QString m_name;
    std::chrono::milliseconds m_timeout = defaultTimeout;
};

} // namespace Cloud
