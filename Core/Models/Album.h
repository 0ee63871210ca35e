#pragma once

#include "Platform/Bundle/Bundle.h"
#include "Platform/Cloud/Value.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <iterator>
#include <optional>
#include <string_view>

/// A user's named set of photos to train on (collection "albums").
struct Album
{
    Q_GADGET
    // Read by screens (a record handed to QML as a value).
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString status READ statusText)
    Q_PROPERTY(QString albumClass READ albumClassText)
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(QDateTime createdAt READ createdAtTime)
    Q_PROPERTY(bool hasImageUrls READ hasImageUrls)
    /// The addresses of `imageUrls` that parse, in order (see imageURLs()).
    Q_PROPERTY(QList<QUrl> imageURLs READ imageURLs)
    /// The first stored address, parsed; empty when there is none or it does not parse.
    Q_PROPERTY(QUrl firstImageURL READ firstImageURLOrEmpty)
    Q_PROPERTY(QColor statusColor READ statusColorValue)

public:
    enum class Status {
        New,
        Pending,
        Trained,
        Failed
    };
    /// The record's keys, in field order; each key's text is the field name.
    enum class CodingKeys {
        createdAt,
        albumClass,
        id,
        name,
        status,
        userId,
        imageUrls
    };
    /// The keys' texts, in CodingKeys order; a list model over albums shows each key in one role.
    static constexpr std::u16string_view keyTexts[] = {
        u"createdAt", u"albumClass", u"id", u"name", u"status", u"userId", u"imageUrls"};

    /// Filled by the server when the document is committed; absent until then.
    std::optional<Cloud::Timestamp> createdAt;
    /// "human" or "animal"; absent when the document has no "album_class".
    std::optional<QString> albumClass;
    QString id;
    QString name;
    Status status = Status::New;
    /// The owner's anonymous user id.
    QString userId;
    /// Addresses of the album's photos, as stored (not parsed); absent when the field is.
    std::optional<QStringList> imageUrls;

    friend bool operator==(const Album &, const Album &) = default;

    /// Reads a record from fields under record keys; throws RecordReadError.
    [[nodiscard]] static Album fromFields(const Cloud::FieldMap &fields);
    /// The fields under record keys (absent values as null).
    [[nodiscard]] Cloud::FieldMap toFields() const;
    [[nodiscard]] static QString keyText(CodingKeys key);

    /// The first stored address when it parses; never tries later ones. Absent for no or empty list.
    [[nodiscard]] std::optional<QUrl> firstImageURL() const;
    /// Every stored address that parses, in order; empty when there are none.
    [[nodiscard]] QList<QUrl> imageURLs() const;
    /// The status badge's colour in the running flavour: failure red, otherwise the card colour.
    [[nodiscard]] QColor statusColor(const Bundle &bundle = Bundle::main()) const;

    [[nodiscard]] QString statusText() const;
    /// Empty when absent.
    [[nodiscard]] QString albumClassText() const { return albumClass.value_or(QString()); }
    /// Invalid until the server has set it.
    [[nodiscard]] QDateTime createdAtTime() const;
    /// False when the document has no "image_urls" (an empty list is present).
    [[nodiscard]] bool hasImageUrls() const { return imageUrls.has_value(); }
    /// firstImageURL(), empty when absent.
    [[nodiscard]] QUrl firstImageURLOrEmpty() const { return firstImageURL().value_or(QUrl()); }
    [[nodiscard]] QColor statusColorValue() const { return statusColor(); }
};

static_assert(std::size(Album::keyTexts) == std::size_t(Album::CodingKeys::imageUrls) + 1, "one text a key");

[[nodiscard]] QString toString(Album::Status status);
[[nodiscard]] std::optional<Album::Status> albumStatusFromString(const QString &text);
