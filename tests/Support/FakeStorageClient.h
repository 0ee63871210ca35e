#pragma once

#include "Platform/Cloud/Storage/StorageClient.h"
#include "Platform/Errors/ServiceError.h"

#include <QList>

#include <functional>
#include <memory>
#include <map>
#include <optional>

namespace Cloud {

/// In-memory storage for tests: records every put, validates paths like the local store, and
/// fails the puts a test picks. Each call completes on a later turn of the event loop.
class FakeStorageClient : public StorageClient
{
public:
    struct Put
    {
        QString path;
        QByteArray data;
        StorageMetadata metadata;
    };

    QCoro::Task<StorageMetadata> putData(QString path, QByteArray data, StorageMetadata metadata) override;
    QCoro::Task<StorageMetadata> metadata(QString path) override;
    QCoro::Task<QUrl> downloadURL(QString path) override;

    /// Asked before each put with its 1-based number; an error fails that put.
    std::function<std::optional<ServiceError>(int number, const QString &path)> putFault;
    /// Every put tried, failed ones included, in order.
    QList<Put> puts;
    /// The objects stored, by path.
    std::map<QString, std::pair<QByteArray, StorageMetadata>> objects;

private:
    // Calls that resume after the fake is gone fail instead of touching it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace Cloud
