#pragma once

#include "Platform/Cloud/Value.h"

#include <QObject>

#include <iterator>
#include <optional>
#include <string_view>

/// A group of themes shown as a filter (collection "collections").
struct Collection
{
    Q_GADGET
    // Read by screens (a record handed to QML as a value).
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool disabled MEMBER disabled)
    Q_PROPERTY(qint64 order MEMBER order)

public:
    /// The record's keys, in field order; each key's text is the field name.
    enum class CodingKeys {
        createdAt,
        id,
        name,
        disabled,
        order
    };
    /// The keys' texts, in CodingKeys order; a list model over collections shows each key in one role.
    static constexpr std::u16string_view keyTexts[] = {u"createdAt", u"id", u"name", u"disabled", u"order"};

    std::optional<Cloud::Timestamp> createdAt;
    QString id;
    QString name;
    bool disabled = false;
    qint64 order = 0;

    friend bool operator==(const Collection &, const Collection &) = default;

    /// Reads a record from fields under record keys; throws RecordReadError.
    [[nodiscard]] static Collection fromFields(const Cloud::FieldMap &fields);
    [[nodiscard]] Cloud::FieldMap toFields() const;
    [[nodiscard]] static QString keyText(CodingKeys key);
};

static_assert(std::size(Collection::keyTexts) == std::size_t(Collection::CodingKeys::order) + 1, "one text a key");
