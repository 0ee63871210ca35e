#pragma once

#include "Platform/Cloud/Value.h"

#include <optional>

/// The record of one device's push token, stored at "users/<userId>/push_tokens/<token>".
struct UserPushTokenDocument
{
    /// The record's keys, in field order; each key's text is the field name.
    enum class CodingKeys {
        id,
        createdAt,
        userId,
        deviceModel,
        deviceName,
        osName,
        osVersion,
        appVersion
    };

    /// The push token. It is the document's id, never a stored field; absent means nothing to write.
    std::optional<QString> id;
    /// When absent at write time, the database stores its own commit time.
    std::optional<Cloud::Timestamp> createdAt;
    /// The signed-in user's id; also names the user document the record is stored under.
    QString userId;
    QString deviceModel;
    QString deviceName;
    QString osName;
    QString osVersion;
    /// "<name> <version> (<build>)" of the app.
    QString appVersion;

    friend bool operator==(const UserPushTokenDocument &, const UserPushTokenDocument &) = default;

    /// The fields to store, under record keys: every key but `id`; an absent `createdAt` is the
    /// server-timestamp sentinel.
    [[nodiscard]] Cloud::FieldMap toFields() const;
    /// Reads a stored record (fields under record keys); `id` is left absent.
    /// Every text field is required; "createdAt" must be present (null gives absent).
    /// @throws RecordReadError
    [[nodiscard]] static UserPushTokenDocument fromFields(const Cloud::FieldMap &fields);
    /// fromFields with `id` taken from the document's id.
    [[nodiscard]] static UserPushTokenDocument fromDocument(const Cloud::FieldMap &fields, const QString &documentId);
    [[nodiscard]] static QString keyText(CodingKeys key);
};
