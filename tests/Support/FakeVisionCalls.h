#pragma once

#include "Platform/Errors/ServiceError.h"

#include <QImage>
#include <QList>

#include <mutex>
#include <optional>

/// What the vision fakes share: the images they were given, in call order, and an optional
/// failure that every call throws. Thread-safe.
class FakeVisionCalls
{
public:
    /// When set, every call throws a ServiceError with this description.
    std::optional<QString> failWith;

    /// The images handed in so far, in call order.
    [[nodiscard]] QList<QImage> images() const
    {
        const std::lock_guard lock(m_mutex);
        return m_images;
    }

protected:
    /// Records a call; throws `failWith` when set.
    void record(const QImage &image) const
    {
        {
            const std::lock_guard lock(m_mutex);
            m_images.append(image);
        }
        if (failWith)
            throw ServiceError(*failWith, QStringLiteral("vision"));
    }

private:
    mutable std::mutex m_mutex;
    mutable QList<QImage> m_images;
};
