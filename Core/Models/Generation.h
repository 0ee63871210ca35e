#pragma once

#include "Platform/Cloud/Value.h"

#include <QList>
#include <QUrl>

#include <optional>

/// One request to render a theme from a trained album, with its output (collection "generations").
struct Generation
{
    enum class Status { New, Pending, Success, Failed };
    /// The record's keys, in field order; each key's text is the field name.
    enum class CodingKeys { albumId, createdAt, id, outputImageUrls, status, themeId, themeName, userId, featured };

    QString albumId;
    std::optional<Cloud::Timestamp> createdAt;
    QString id;
    /// The rendered images; absent when the document has none.
    std::optional<QList<QUrl>> outputImageUrls;
    Status status = Status::New;
    QString themeId;
    QString themeName;
    QString userId;
    /// Shown among a theme's examples when true; absent differs from false.
    std::optional<bool> featured;

    friend bool operator==(const Generation &, const Generation &) = default;

    /// Reads a record from fields under record keys; throws RecordReadError.
    [[nodiscard]] static Generation fromFields(const Cloud::FieldMap &fields);
    [[nodiscard]] Cloud::FieldMap toFields() const;
    [[nodiscard]] static QString keyText(CodingKeys key);
};

[[nodiscard]] QString toString(Generation::Status status);
[[nodiscard]] std::optional<Generation::Status> generationStatusFromString(const QString &text);
