/*
 * Records each call, then yields one turn of the event loop before answering through respond, or
 * with an empty map; a call that outlives the fake throws instead.
 */
#include "tests/Support/FakeFunctionsClient.h"

#include <QCoroTimer>

using namespace std::chrono_literals;

namespace Cloud {

QCoro::Task<Value> FakeFunctionsClient::call(QString name, Value data, std::chrono::milliseconds timeout)
{
    calls.append({name, data, timeout});
    const std::weak_ptr<int> alive = m_alive;
    co_await QCoro::sleepFor(0ms);
    if (alive.expired())
        throw ServiceError(QStringLiteral("The fake client went away."));
    co_return respond ? respond(name, data) : Value(FieldMap{});
}

} // namespace Cloud
