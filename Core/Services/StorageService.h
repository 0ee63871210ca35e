#pragma once

#include "Platform/Cloud/Storage/StorageClient.h"

#include <optional>

/// Puts an album's photos into cloud storage, one object per photo, under the owner's album
/// folder and labelled with the owner's user id and the album id.
class StorageService
{
public:
    /// The custom-metadata keys of an uploaded photo.
    enum class AlbumMetadataKey {
        userId,
        albumId
    };
    [[nodiscard]] static QString keyText(AlbumMetadataKey key);
    /// The key whose text is exactly `text` (letter case included); absent for any other text.
    [[nodiscard]] static std::optional<AlbumMetadataKey> albumMetadataKey(const QString &text);

    /// `storage` must outlive the service.
    explicit StorageService(Cloud::StorageClient &storage)
        : m_storage(storage)
    {}
    virtual ~StorageService() = default;

    /// Stores `data` unchanged at "users/<userId>/albums/<albumId>/images/<UUID>.jpeg" (a fresh
    /// upper-case UUID per call) with the custom metadata "userId" and "albumId" and nothing else.
    /// Answers the stored object's metadata. @throws ServiceError: the store's failure, or
    /// InvalidPath for an id that is not one path segment.
    virtual QCoro::Task<Cloud::StorageMetadata> uploadImage(QByteArray data, QString userId, QString albumId);

    [[nodiscard]] Cloud::StorageClient &storage() const { return m_storage; }

private:
    Cloud::StorageClient &m_storage;
};
