#pragma once

#include "Platform/Cloud/Functions/FunctionsClient.h"

#include <QHash>
#include <QObject>

#include <functional>

namespace Cloud {

/// Callable functions served in this process: the back end registers a handler per name; a
/// call runs it with the caller's identity and gives up after its time-out.
class LocalFunctionsClient : public QObject, public FunctionsClient
{
    Q_OBJECT
public:
    /// Serves one callable. Its failures reach the caller unchanged when they are functions
    /// errors, as Internal otherwise. Must not be a capturing lambda coroutine: forward to a
    /// named coroutine that takes its arguments by value.
    using Handler = std::function<QCoro::Task<Value>(CallContext context, Value data)>;

    /// @param identity who calls (may be null: calls carry no identity).
    explicit LocalFunctionsClient(const IdentitySource *identity = nullptr, QObject *parent = nullptr);

    void setHandler(const QString &name, Handler handler) { m_handlers.insert(name, std::move(handler)); }
    void removeHandler(const QString &name) { m_handlers.remove(name); }

    QCoro::Task<Value> call(QString name, Value data, std::chrono::milliseconds timeout) override;

private:
    const IdentitySource *m_identity;
    QHash<QString, Handler> m_handlers;
};

} // namespace Cloud
