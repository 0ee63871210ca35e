#pragma once

#include "Platform/Reactive/Publisher.h"

#include <memory>

namespace Reactive {

/// A publisher of `transform(value)` for each value of `upstream`, ending when it ends.
/// The upstream subscription is made at once and lives as long as the result has subscribers
/// (a subscription keeps the chain alive); when the result has none by the time the first value
/// arrives, or loses its last one, the upstream subscription ends, releasing its source.
/// Subscribe in the turn in which the publisher is made. If `transform` throws a ServiceError,
/// the result fails with it.
template<typename Out, typename In, typename Transform>
[[nodiscard]] Publisher<Out> map(const Publisher<In> &upstream, Transform transform)
{
    struct Link
    {
        explicit Link(Publisher<In> p) : upstream(std::move(p)) {}
        Publisher<In> upstream;
        Cancellable subscription;
    };
    Subject<Out> out;
    auto link = std::make_shared<Link>(upstream);
    std::weak_ptr<Link> weakLink = link;
    // The callbacks hold the subject strongly: the chain lives while someone listens. The cycle
    // (result -> link -> upstream subscription -> callback -> result) breaks when the result's
    // source is released.
    link->subscription = upstream.sink(
        [out, transform, weakLink](const In &value) {
            if (!out.hasSubscribers()) {
                out.setSource({}); // nobody listens: let go of the upstream
                return;
            }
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
    out.setSource(link);
    return out.publisher();
}

} // namespace Reactive
