#pragma once

#include "Platform/Cloud/Value.h"

#include <QByteArray>
#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QUrl>

namespace Cloud {

/// What the store knows about one object.
struct StorageMetadata
{
    /// The object's path from the root of the bucket ("users/u1/albums/a1/images/X.jpeg").
    QString path;
    /// Its last segment.
    QString name;
    qint64 size = 0;
    /// Empty when the writer set none.
    QString contentType;
    /// The writer's own labels, as given.
    QMap<QString, QString> customMetadata;
    /// When the object was stored; zero in metadata handed to a write.
    Timestamp timeCreated;

    friend bool operator==(const StorageMetadata &, const StorageMetadata &) = default;
};

/// Codes of storage failures (ServiceError::code, domain "storage").
enum class StorageErrorCode {
    Unknown = 1,
    ObjectNotFound,
    Unauthorized,
    InvalidPath,
    QuotaExceeded,
    RetryLimitExceeded
};

/// The file-storage client of the cloud's default bucket.
class StorageClient
{
public:
    virtual ~StorageClient() = default;

    /// Stores `data` at `path` in one put, with the content type and custom metadata of
    /// `metadata` (its other fields are ignored), replacing any object there. Answers the stored
    /// object's metadata. @throws ServiceError (domain "storage") for a bad path, a refused write
    /// or a failed write; nothing is stored then.
    virtual QCoro::Task<StorageMetadata> putData(QString path, QByteArray data, StorageMetadata metadata) = 0;

    /// The metadata of the object at `path`. @throws ServiceError (ObjectNotFound when missing).
    virtual QCoro::Task<StorageMetadata> metadata(QString path) = 0;

    /// An address from which the object's bytes can be read. @throws ServiceError.
    virtual QCoro::Task<QUrl> downloadURL(QString path) = 0;
};

} // namespace Cloud
