#pragma once

#include "Platform/Cloud/Value.h"

#include <QList>
#include <QUrl>

#include <optional>

/// Something that can be rendered (collection "themes").
struct Theme
{
    /// The record's keys, in field order; each key's text is the field name.
    enum class CodingKeys { createdAt, id, description, collection, disabled, featured, name, order, sampleImageUrls };

    std::optional<Cloud::Timestamp> createdAt;
    QString id;
    QString description;
    /// The id of its Collection.
    QString collection;
    bool disabled = false;
    bool featured = false;
    QString name;
    qint64 order = 0;
    /// Example images; absent when the document has none.
    std::optional<QList<QUrl>> sampleImageUrls;

    friend bool operator==(const Theme &, const Theme &) = default;

    /// Reads a record from fields under record keys; throws RecordReadError.
    [[nodiscard]] static Theme fromFields(const Cloud::FieldMap &fields);
    [[nodiscard]] Cloud::FieldMap toFields() const;
    [[nodiscard]] static QString keyText(CodingKeys key);
};
