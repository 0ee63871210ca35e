#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <QVariant>

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>

/// One role of a record list model: its QML name, the record key whose field it shows (none for
/// a value derived from the record, such as a colour or the first address) and how it is read.
/// A model's roles are one constexpr table of these, from which its role names and values are
/// made, so names, values and keys cannot drift apart.
template<typename Record>
struct RoleSpec
{
    const char *name;
    std::optional<typename Record::CodingKeys> key;
    QVariant (*value)(const Record &record);
};

/// The first address of a list, for a role that shows it; empty when the list is absent or empty.
[[nodiscard]] inline QUrl firstUrlOf(const std::optional<QList<QUrl>> &urls)
{
    return urls && !urls->isEmpty() ? urls->first() : QUrl();
}

/// True when each of the record's keys (`Record::keyTexts`) is shown by exactly one role.
template<typename Record, std::size_t N>
[[nodiscard]] constexpr bool showsEachKeyOnce(const std::array<RoleSpec<Record>, N> &roles)
{
    for (std::size_t key = 0; key < std::size(Record::keyTexts); ++key) {
        int shown = 0;
        for (const RoleSpec<Record> &role : roles)
            shown += role.key && std::size_t(*role.key) == key ? 1 : 0;
        if (shown != 1)
            return false;
    }
    return true;
}

/// The role names of `roles`, in order.
template<typename Record, std::size_t N>
[[nodiscard]] QList<QByteArray> roleNamesOf(const std::array<RoleSpec<Record>, N> &roles)
{
    QList<QByteArray> names;
    names.reserve(qsizetype(N));
    for (const RoleSpec<Record> &role : roles)
        names.append(QByteArray(role.name));
    return names;
}

/// The role values of `record`, in the order of `roles`.
template<typename Record, std::size_t N>
[[nodiscard]] QVariantList roleValuesOf(const std::array<RoleSpec<Record>, N> &roles, const Record &record)
{
    QVariantList values;
    values.reserve(qsizetype(N));
    for (const RoleSpec<Record> &role : roles)
        values.append(role.value(record));
    return values;
}
