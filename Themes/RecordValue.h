#pragma once

#include <QVariant>

#include <optional>

/// A record handed over by QML (a Theme, an Album...): the record when `value` holds a `T`,
/// absent for null or anything else.
template<typename T>
[[nodiscard]] std::optional<T> recordFromVariant(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return value.value<T>();
}

/// A record for QML: the value, or null when absent.
template<typename T>
[[nodiscard]] QVariant recordToVariant(const std::optional<T> &record)
{
    return record ? QVariant::fromValue(*record) : QVariant();
}
