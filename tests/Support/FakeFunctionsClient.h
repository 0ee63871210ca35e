#pragma once

#include "Platform/Cloud/Functions/FunctionsClient.h"

#include <QList>

#include <functional>
#include <memory>

namespace Cloud {

/// Callable functions for tests: records every call and answers through `respond`, which
/// returns the result data or throws. Each call completes on a later turn of the event loop.
class FakeFunctionsClient : public FunctionsClient
{
public:
    struct Call
    {
        QString name;
        Value data;
        std::chrono::milliseconds timeout;
    };

    QCoro::Task<Value> call(QString name, Value data, std::chrono::milliseconds timeout) override;

    /// Answers a call; unset answers an empty map.
    std::function<Value(const QString &name, const Value &data)> respond;
    QList<Call> calls;

private:
    // Calls that resume after the fake is gone fail instead of touching it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace Cloud
