/*
 * Maps the two album metadata keys to and from their texts. It uploads one photo per call under a
 * fresh upper-case UUID file name inside the user's album folder, labelled with both ids as custom
 * metadata. The store's answer is returned unchanged.
 */
#include "Core/Services/StorageService.h"

#include "Platform/Cloud/Storage/StoragePath.h"

#include <QUuid>

using namespace Qt::StringLiterals;

QString StorageService::keyText(AlbumMetadataKey key)
{
    switch (key) {
    case AlbumMetadataKey::userId: return u"userId"_s;
    case AlbumMetadataKey::albumId: return u"albumId"_s;
    }
    return {};
}

std::optional<StorageService::AlbumMetadataKey> StorageService::albumMetadataKey(const QString &text)
{
    // A scan over both keys through keyText, so the reverse mapping always matches the forward
    // one: "albumId" gives albumId, while "AlbumId" gives nothing.
    for (const auto key : {AlbumMetadataKey::userId, AlbumMetadataKey::albumId}) {
        if (keyText(key) == text)
            return key;
    }
    return std::nullopt;
}

QCoro::Task<Cloud::StorageMetadata> StorageService::uploadImage(QByteArray data, QString userId, QString albumId)
{
    // A UUID is drawn per call, so two uploads of the same data land at two different objects.
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + u".jpeg"_s;
    // Each id must stay one segment: an id holding "/" would otherwise name another folder.
    const QString path = Cloud::StoragePath::join({u"users"_s, userId, u"albums"_s, albumId, u"images"_s, name});
    Cloud::StorageMetadata metadata;
    metadata.customMetadata = {{keyText(AlbumMetadataKey::userId), userId},
                               {keyText(AlbumMetadataKey::albumId), albumId}};
    Cloud::StorageClient &storage = m_storage;
    co_return co_await storage.putData(path, std::move(data), std::move(metadata));
}
