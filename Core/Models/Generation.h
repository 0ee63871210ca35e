#pragma once

#include "Platform/Cloud/Value.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QUrl>

#include <iterator>
#include <optional>
#include <string_view>

/// One request to render a theme from a trained album, with its output (collection "generations").
struct Generation
{
    Q_GADGET
    // Read by screens (a record handed to QML as a value).
    Q_PROPERTY(QString albumId MEMBER albumId)
    Q_PROPERTY(QDateTime createdAt READ createdAtTime)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(bool hasOutputImageUrls READ hasOutputImageUrls)
    Q_PROPERTY(QList<QUrl> outputImageUrls READ outputImageUrlList)
    Q_PROPERTY(QString status READ statusText)
    Q_PROPERTY(QString themeId MEMBER themeId)
    Q_PROPERTY(QString themeName MEMBER themeName)
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(bool featured READ isFeatured)

public:
    enum class Status {
        New,
        Pending,
        Success,
        Failed
    };
    /// The record's keys, in field order; each key's text is the field name.
    enum class CodingKeys {
        albumId,
        createdAt,
        id,
        outputImageUrls,
        status,
        themeId,
        themeName,
        userId,
        featured
    };
    /// The keys' texts, in CodingKeys order; a list model over generations shows each key in one role.
    static constexpr std::u16string_view keyTexts[] = {
        u"albumId", u"createdAt", u"id", u"outputImageUrls", u"status", u"themeId", u"themeName", u"userId",
        u"featured"};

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

    /// Invalid when absent.
    [[nodiscard]] QDateTime createdAtTime() const;
    /// False when the document has no output list (an empty list is present).
    [[nodiscard]] bool hasOutputImageUrls() const { return outputImageUrls.has_value(); }
    [[nodiscard]] QList<QUrl> outputImageUrlList() const { return outputImageUrls.value_or(QList<QUrl>()); }
    [[nodiscard]] QString statusText() const;
    /// Absent reads as false.
    [[nodiscard]] bool isFeatured() const { return featured.value_or(false); }
};

static_assert(std::size(Generation::keyTexts) == std::size_t(Generation::CodingKeys::featured) + 1, "one text a key");

[[nodiscard]] QString toString(Generation::Status status);
[[nodiscard]] std::optional<Generation::Status> generationStatusFromString(const QString &text);
