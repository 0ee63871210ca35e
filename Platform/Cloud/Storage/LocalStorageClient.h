#pragma once

#include "Platform/Cloud/Auth/AuthClient.h"
#include "Platform/Cloud/Storage/StorageClient.h"

#include <QFuture>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace Cloud {

/// The local cloud's file storage: each object is a file under "<folder>/objects/<path>", its
/// metadata beside it under "<folder>/metadata/<path>.json"; no path reaches outside the folder.
/// Both files must fit the file system's 255-byte limit on names, so an object's own name (the
/// path's last segment) takes at most 250 bytes here; a longer one is refused as an invalid path.
/// Files are read and written on worker threads; the client itself lives on the GUI thread.
class LocalStorageClient : public QObject, public StorageClient
{
    Q_OBJECT
public:
    /// Decides whether the caller may write (or read) the object at `segments`.
    using WriteRule = std::function<bool(const CallerIdentity &caller, const QStringList &segments)>;
    using ReadRule = WriteRule;
    /// Decides whether a put of `caller` that the write rule allows may store its object at
    /// `segments` now, from what the server knows (whose album it is, how full): it throws, or its
    /// future fails, with a ServiceError (domain "storage") to refuse it. Awaited just before the
    /// files are written.
    using PutCheck = std::function<QFuture<void>(CallerIdentity caller, QStringList segments)>;

    /// @param identity who the writes come from (may be null: writes carry no identity).
    explicit LocalStorageClient(QString folder, const IdentitySource *identity = nullptr, QObject *parent = nullptr);

    /// The back end's access rule; every write is allowed until one is set.
    void setWriteRule(WriteRule rule) { m_writeRule = std::move(rule); }
    /// The back end's rule for metadata(), downloadURL() and getData(); every read is allowed
    /// until one is set. A refused read fails with Unauthorized.
    void setReadRule(ReadRule rule) { m_readRule = std::move(rule); }
    /// The back end's check of each client put; none until one is set. A refused put stores nothing.
    void setPutCheck(PutCheck check) { m_putCheck = std::move(check); }
    [[nodiscard]] QString folder() const { return m_folder; }

    QCoro::Task<StorageMetadata> putData(QString path, QByteArray data, StorageMetadata metadata) override;
    QCoro::Task<StorageMetadata> metadata(QString path) override;
    QCoro::Task<QUrl> downloadURL(QString path) override;
    /// The object's bytes; refuses objects larger than `maxSize`. @throws ServiceError.
    QCoro::Task<QByteArray> getData(QString path, qint64 maxSize);

    /// The file holding the object at a valid `path` (which may not exist). @throws ServiceError.
    [[nodiscard]] QString filePath(const QString &path) const;
    /// The file address of the object at a valid `path` (which may not exist). @throws ServiceError.
    [[nodiscard]] QUrl fileUrl(const QString &path) const;
    /// The object path of a file address inside this store; absent for any other address.
    [[nodiscard]] std::optional<QString> objectPath(const QUrl &url) const;

    // The server side's own access: blocking, callable from any thread, no write rule, no signal.
    /// Stores an object now. @throws ServiceError.
    StorageMetadata writeObjectNow(const QString &path, const QByteArray &data, const StorageMetadata &metadata) const;
    /// Reads an object now; refuses objects larger than `maxSize`. @throws ServiceError.
    [[nodiscard]] QByteArray readObjectNow(const QString &path, qint64 maxSize) const;
    /// Removes an object and its metadata now; nothing when there is none. @throws ServiceError
    /// for a bad path or an object that cannot be removed.
    void removeObjectNow(const QString &path) const;

Q_SIGNALS:
    /// A put has stored an object (emitted on the GUI thread after the files are in place).
    void objectFinalized(const Cloud::StorageMetadata &metadata);

private:
    /// The segments of a valid `path` the caller may read. @throws ServiceError
    [[nodiscard]] QStringList readableSegments(const QString &path) const;

    QString m_folder;
    const IdentitySource *m_identity;
    WriteRule m_writeRule;
    ReadRule m_readRule;
    PutCheck m_putCheck;
};

} // namespace Cloud

Q_DECLARE_METATYPE(Cloud::StorageMetadata)
