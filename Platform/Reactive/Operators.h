#pragma once

#include "Platform/Reactive/Publisher.h"

#include <QTimer>

#include <memory>

namespace Reactive {

/// A publisher of `transform(value)` for each value of `upstream`, ending when it ends.
/// The upstream subscription is made at once and lives as long as the result does (its
/// publisher or a subscription to it); when the result ends or loses its last subscriber, the
/// upstream subscription ends, releasing its source. If `transform` throws a ServiceError, the
/// result fails with it.
template<typename Out, typename In, typename Transform>
[[nodiscard]] Publisher<Out> map(const Publisher<In> &upstream, Transform transform)
{
    struct Link
    {
        explicit Link(Publisher<In> p)
            : upstream(std::move(p))
        {}
        Publisher<In> upstream;
        Cancellable subscription;
    };
    Subject<Out> subject;
    const WeakSubject<Out> out = subject.weak();
    auto link = std::make_shared<Link>(upstream);
    link->subscription = upstream.sink(
        [out, transform](const In &value) {
            std::optional<Out> mapped;
            try {
                mapped.emplace(transform(value));
            } catch (const ServiceError &error) {
                out.fail(error);
                return;
            }
            out.send(*mapped);
        },
        [out](const Completion &how) {
            if (how)
                out.fail(*how);
            else
                out.finish();
        });
    subject.setSource(link);
    return subject.publisher();
}

/// A publisher that fails with `error` on the calling thread's next turn, before any value, so
/// a subscriber attached in this turn receives the failure (a later one gets it at once).
template<typename T>
[[nodiscard]] Publisher<T> failingLater(const ServiceError &error)
{
    Subject<T> subject;
    QTimer::singleShot(0, [subject, error] { subject.fail(error); });
    return subject.publisher();
}

} // namespace Reactive
