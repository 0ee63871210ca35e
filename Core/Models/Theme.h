#pragma once

#include "Platform/Cloud/Value.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QUrl>

#include <iterator>
#include <optional>
#include <string_view>

/// Something that can be rendered (collection "themes").
struct Theme
{
    Q_GADGET
    // Read by screens (a record handed to QML as a value).
    Q_PROPERTY(QDateTime createdAt READ createdAtTime)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString collection MEMBER collection)
    Q_PROPERTY(bool disabled MEMBER disabled)
    Q_PROPERTY(bool featured MEMBER featured)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 order MEMBER order)
    Q_PROPERTY(QUrl firstSampleImageUrl READ firstSampleImageUrl)

public:
    /// The record's keys, in field order; each key's text is the field name.
    enum class CodingKeys {
        createdAt,
        id,
        description,
        collection,
        disabled,
        featured,
        name,
        order,
        sampleImageUrls
    };
    /// The keys' texts, in CodingKeys order; a list model over themes shows each key in one role.
    static constexpr std::u16string_view keyTexts[] = {
        u"createdAt", u"id", u"description", u"collection", u"disabled", u"featured", u"name", u"order",
        u"sampleImageUrls"};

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

    /// Invalid when absent.
    [[nodiscard]] QDateTime createdAtTime() const;
    /// Empty when there is none.
    [[nodiscard]] QUrl firstSampleImageUrl() const;
};

static_assert(std::size(Theme::keyTexts) == std::size_t(Theme::CodingKeys::sampleImageUrls) + 1, "one text a key");
