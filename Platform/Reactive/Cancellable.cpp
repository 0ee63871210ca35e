#include "Platform/Reactive/Cancellable.h"

namespace Reactive {

Cancellable &Cancellable::operator=(Cancellable &&other) noexcept
{
    if (this != &other) {
        cancel();
        m_cancel = std::exchange(other.m_cancel, {});
    }
    return *this;
}

void Cancellable::cancel()
{
    // Clear first: the cancel function may destroy objects that own this handle.
    if (auto cancel = std::exchange(m_cancel, {}))
        cancel();
}

void CancellableSet::clear()
{
    auto items = std::exchange(m_items, {});
    for (auto &item : items)
        item.cancel();
}

} // namespace Reactive
