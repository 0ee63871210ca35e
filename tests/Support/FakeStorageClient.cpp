/*
 * Serves storage calls from the public `puts` and `objects` members: each put is logged before
 * anything can fail, then stored with metadata built from its path, bytes and given metadata.
 * Every call first waits one event-loop turn and throws if the client was destroyed meanwhile.
 */
#include "tests/Support/FakeStorageClient.h"

#include "Platform/Cloud/Storage/StoragePath.h"

#include <QCoroTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace Cloud {

QCoro::Task<StorageMetadata> FakeStorageClient::putData(QString path, QByteArray data, StorageMetadata metadata)
{
    // Logged before the wait and the fault check, so failed puts are listed too; `number` is this
    // put's 1-based position, e.g. the third put gets 3.
    puts.append({path, data, metadata});
    const int number = int(puts.size());
    // A weak copy of the liveness token: expiry after the sleep means the fake was destroyed, so
    // its members must not be touched.
    const std::weak_ptr<int> alive = m_alive;
    co_await QCoro::sleepFor(0ms);
    if (alive.expired())
        throw ServiceError(QStringLiteral("The fake client went away."));
    const QStringList segments = StoragePath::split(path);
    if (putFault) {
        if (auto error = putFault(number, path))
            throw *error;
    }
    StorageMetadata stored;
    stored.path = path;
    stored.name = segments.last();
    stored.size = data.size();
    stored.contentType = metadata.contentType;
    stored.customMetadata = metadata.customMetadata;
    stored.timeCreated = Timestamp::now();
    objects[path] = {data, stored};
    co_return stored;
}

QCoro::Task<StorageMetadata> FakeStorageClient::metadata(QString path)
{
    const std::weak_ptr<int> alive = m_alive;
    co_await QCoro::sleepFor(0ms);
    if (alive.expired())
        throw ServiceError(QStringLiteral("The fake client went away."));
    const auto it = objects.find(path);
    if (it == objects.end())
        throw ServiceError(u"Object %1 does not exist."_s.arg(path), u"storage"_s, int(StorageErrorCode::ObjectNotFound));
    co_return StorageMetadata(it->second.second); // a copy: co_return of an lvalue moves from it
}

QCoro::Task<QUrl> FakeStorageClient::downloadURL(QString path)
{
    // A missing path throws here with the not-found error from metadata(), so no URL is made for
    // it.
    const StorageMetadata found = co_await metadata(path);
    co_return QUrl(u"memory:///"_s + found.path);
}

} // namespace Cloud
