/*
 * Keeps storage objects as files beneath one folder. Each operation splits and validates its path
 * with StoragePath, and underFolder maps the segments into the objects or metadata tree, where the
 * anonymous-namespace workers do the file work. The client's put and read coroutines check the
 * caller against the optional write rule, read rule and put check on the calling thread, then run
 * a worker through QtConcurrent and resume with its result. The ...Now methods call the same
 * workers directly. Every failure is thrown as a ServiceError in the "storage" domain carrying a
 * StorageErrorCode.
 */
#include "Platform/Cloud/Storage/LocalStorageClient.h"

#include "Platform/Cloud/Storage/StoragePath.h"
#include "Platform/Errors/ServiceError.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

using namespace Qt::StringLiterals;

namespace Cloud {

namespace {

const auto storageDomain = u"storage"_s;

[[noreturn]] void fail(StorageErrorCode code, const QString &text)
{
    throw ServiceError(text, storageDomain, int(code));
}

// cleanPath resolves "." and "..", so the prefix test sees where the path really lands. The suffix
// is appended to the last segment: base "/s/metadata", segments users and u1, suffix ".json" give
// "/s/metadata/users/u1.json". The trailing "/" in the test also refuses the base folder itself.
QString underFolder(const QString &base, const QStringList &segments, const QString &suffix = {})
{
    const QString path = QDir::cleanPath(base + u'/' + segments.join(u'/') + suffix);
    // Segments are validated already; this guards the folder against any slip.
    if (!path.startsWith(QDir::cleanPath(base) + u'/'))
        fail(StorageErrorCode::InvalidPath, u"Invalid storage path."_s);
    return path;
}

/// Longest file name the store writes, in bytes: the limit of the usual file systems.
constexpr qsizetype maxFileNameBytes = 255;

void checkFileName(const QString &path)
{
    // encodeName gives the bytes the file system stores. The metadata name adds ".json", so a
    // 251-byte object name, a valid segment, still fails here: 256 bytes exceeds 255.
    if (QFile::encodeName(QFileInfo(path).fileName()).size() > maxFileNameBytes)
        fail(StorageErrorCode::InvalidPath, u"Invalid storage path: the object's name is too long for this store."_s);
}

/// `bytes` in a temporary file that replaces `path` when committed.
std::unique_ptr<QSaveFile> preparedFile(const QString &path, const QByteArray &bytes)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        fail(StorageErrorCode::Unknown, u"The object's folder could not be made."_s);
    // The returned QSaveFile owns a temporary file. Nothing replaces `path` until commit(), and
    // one dropped uncommitted, as when a later step throws, leaves the old file as it was.
    auto file = std::make_unique<QSaveFile>(path);
    // A short write counts as a failure, just like a failed open.
    if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size())
        fail(StorageErrorCode::Unknown, u"The object could not be written: %1"_s.arg(file->errorString()));
    return file;
}

QJsonObject metadataToJson(const StorageMetadata &m)
{
    // The name is not written; the reader takes it from the path. Seconds are written as decimal
    // text, which metadataFromJson reads back with toLongLong.
    QJsonObject custom;
    for (auto it = m.customMetadata.cbegin(); it != m.customMetadata.cend(); ++it)
        custom.insert(it.key(), it.value());
    return {{u"path"_s, m.path},
            {u"size"_s, m.size},
            {u"content_type"_s, m.contentType},
            {u"custom_metadata"_s, custom},
            {u"time_created"_s, QJsonObject{{u"seconds"_s, QString::number(m.timeCreated.seconds)}, {u"nanoseconds"_s, m.timeCreated.nanoseconds}}}};
}

StorageMetadata metadataFromJson(const QJsonObject &json, const QStringList &segments, qint64 size)
{
    // Path, name and size come from the arguments, not from the JSON. Missing keys give an empty
    // content type, no labels and a zero timestamp. `segments` is never empty after
    // StoragePath::split, so last() is safe to call.
    StorageMetadata m;
    m.path = segments.join(u'/');
    m.name = segments.last();
    m.size = size;
    m.contentType = json.value(u"content_type"_s).toString();
    const QJsonObject custom = json.value(u"custom_metadata"_s).toObject();
    for (auto it = custom.begin(); it != custom.end(); ++it)
        m.customMetadata.insert(it.key(), it.value().toString());
    const QJsonObject created = json.value(u"time_created"_s).toObject();
    m.timeCreated = {created.value(u"seconds"_s).toString().toLongLong(), created.value(u"nanoseconds"_s).toInt()};
    return m;
}

StorageMetadata writeObject(QString folder, QStringList segments, QByteArray data, StorageMetadata metadata)
{
    // The parameters are taken by value because this runs on a worker thread with its own copies.
    const QString objectFile = underFolder(folder + u"/objects"_s, segments);
    const QString metadataFile = underFolder(folder + u"/metadata"_s, segments, u".json"_s);
    // An existing folder at the object's place means other objects lie beneath it; for example,
    // "a/b" stored makes "a" a folder.
    if (QFileInfo(objectFile).isDir())
        fail(StorageErrorCode::InvalidPath, u"Invalid storage path: a folder of other objects."_s);
    // Only the content type and labels come from the caller's metadata. Path, name, size and
    // creation time are set here.
    StorageMetadata stored;
    stored.path = segments.join(u'/');
    stored.name = segments.last();
    stored.size = data.size();
    stored.contentType = metadata.contentType;
    stored.customMetadata = metadata.customMetadata;
    stored.timeCreated = Timestamp::now();
    // Every file is checked and written aside before any replaces what is there; the object goes
    // again when its metadata cannot follow, so a failed put stores nothing.
    checkFileName(objectFile);
    checkFileName(metadataFile);
    const auto object = preparedFile(objectFile, data);
    const auto labels = preparedFile(metadataFile, QJsonDocument(metadataToJson(stored)).toJson(QJsonDocument::Compact));
    // The object is committed first, so the metadata never describes a file that is not there.
    if (!object->commit())
        fail(StorageErrorCode::Unknown, u"The object could not be written: %1"_s.arg(object->errorString()));
    if (!labels->commit()) {
        QFile::remove(objectFile);
        fail(StorageErrorCode::Unknown, u"The object's metadata could not be written: %1"_s.arg(labels->errorString()));
    }
    return stored;
}

StorageMetadata readMetadata(QString folder, QStringList segments)
{
    // Whether the object exists is judged by its file alone.
    const QFileInfo object(underFolder(folder + u"/objects"_s, segments));
    if (!object.isFile())
        fail(StorageErrorCode::ObjectNotFound, u"Object %1 does not exist."_s.arg(segments.join(u'/')));
    QFile file(underFolder(folder + u"/metadata"_s, segments, u".json"_s));
    QJsonObject json;
    // A missing, unreadable or malformed metadata file gives an empty object, so the answer still
    // carries path, name and the file's real size.
    if (file.open(QIODevice::ReadOnly))
        json = QJsonDocument::fromJson(file.readAll()).object();
    return metadataFromJson(json, segments, object.size());
}

QByteArray readObject(QString folder, QStringList segments, qint64 maxSize)
{
    QFile file(underFolder(folder + u"/objects"_s, segments));
    if (!QFileInfo(file.fileName()).isFile())
        fail(StorageErrorCode::ObjectNotFound, u"Object %1 does not exist."_s.arg(segments.join(u'/')));
    // The size is checked before reading, so an oversized file is never loaded. With maxSize 1000,
    // a 1001-byte object fails while a 1000-byte one is read.
    if (file.size() > maxSize)
        fail(StorageErrorCode::Unknown, u"Object %1 is larger than %2 bytes."_s.arg(segments.join(u'/')).arg(maxSize));
    if (!file.open(QIODevice::ReadOnly))
        fail(StorageErrorCode::Unknown, u"Object %1 could not be read."_s.arg(segments.join(u'/')));
    return file.readAll();
}

} // namespace

LocalStorageClient::LocalStorageClient(QString folder, const IdentitySource *identity, QObject *parent)
    : QObject(parent)
    , m_folder(QDir::cleanPath(QDir(folder).absolutePath()))
    , m_identity(identity)
{
    // Registration lets StorageMetadata travel through queued signal connections.
    qRegisterMetaType<Cloud::StorageMetadata>();
}

QString LocalStorageClient::filePath(const QString &path) const
{
    return underFolder(m_folder + u"/objects"_s, StoragePath::split(path));
}

QUrl LocalStorageClient::fileUrl(const QString &path) const
{
    return QUrl::fromLocalFile(filePath(path));
}

std::optional<QString> LocalStorageClient::objectPath(const QUrl &url) const
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString objects = m_folder + u"/objects/"_s;
    // Cleaning resolves "..", so "<folder>/objects/../x" no longer starts with the objects prefix
    // and is refused. "<folder>/objects/users/u1/a.jpg" gives "users/u1/a.jpg". The file need not
    // exist.
    const QString file = QDir::cleanPath(url.toLocalFile());
    if (!file.startsWith(objects))
        return std::nullopt;
    const QString path = file.mid(objects.size());
    if (!StoragePath::pathProblem(path).isEmpty())
        return std::nullopt;
    return path;
}

StorageMetadata LocalStorageClient::writeObjectNow(const QString &path, const QByteArray &data,
                                                   const StorageMetadata &metadata) const
{
    return writeObject(m_folder, StoragePath::split(path), data, metadata);
}

QByteArray LocalStorageClient::readObjectNow(const QString &path, qint64 maxSize) const
{
    return readObject(m_folder, StoragePath::split(path), maxSize);
}

void LocalStorageClient::removeObjectNow(const QString &path) const
{
    const QStringList segments = StoragePath::split(path);
    // A file already gone is skipped, so removing twice succeeds.
    const QString objectFile = underFolder(m_folder + u"/objects"_s, segments);
    if (QFileInfo(objectFile).isDir())
        fail(StorageErrorCode::InvalidPath, u"Invalid storage path: a folder of other objects."_s);
    // The object first: without it, left-over metadata names nothing.
    if (QFile::exists(objectFile) && !QFile::remove(objectFile))
        fail(StorageErrorCode::Unknown, u"Object %1 could not be removed."_s.arg(path));
    const QString metadataFile = underFolder(m_folder + u"/metadata"_s, segments, u".json"_s);
    if (QFile::exists(metadataFile) && !QFile::remove(metadataFile))
        fail(StorageErrorCode::Unknown, u"The metadata of %1 could not be removed."_s.arg(path));
}

QStringList LocalStorageClient::readableSegments(const QString &path) const
{
    QStringList segments = StoragePath::split(path);
    // With no identity source, the caller is a default CallerIdentity. With no rule, every read
    // passes. A refusal is thrown before any file is touched.
    const CallerIdentity caller = m_identity ? m_identity->currentIdentity() : CallerIdentity{};
    if (m_readRule && !m_readRule(caller, segments))
        fail(StorageErrorCode::Unauthorized, u"User does not have permission to read %1."_s.arg(path));
    return segments;
}

QCoro::Task<StorageMetadata> LocalStorageClient::putData(QString path, QByteArray data, StorageMetadata metadata)
{
    const QStringList segments = StoragePath::split(path);
    // The write rule runs before the first suspension, so a refused put throws before any check or
    // file work.
    const CallerIdentity caller = m_identity ? m_identity->currentIdentity() : CallerIdentity{};
    if (m_writeRule && !m_writeRule(caller, segments))
        fail(StorageErrorCode::Unauthorized, u"User does not have permission to write %1."_s.arg(path));
    // The client may be destroyed while the put check or the write is awaited; the QPointer tells
    // whether it still exists.
    QPointer self(this);
    if (m_putCheck) {
        // A check that refuses throws its own ServiceError here, and nothing has been written yet.
        co_await m_putCheck(caller, segments);
        if (!self)
            fail(StorageErrorCode::Unknown, u"The store was closed."_s);
    }
    // The folder and segments are copied into the worker before it starts.
    const StorageMetadata stored = co_await QtConcurrent::run(&writeObject, m_folder, segments, std::move(data),
                                                              std::move(metadata));
    // The signal goes out only while the client lives, but the stored metadata is still answered.
    if (self)
        Q_EMIT self->objectFinalized(stored);
    co_return stored;
}

QCoro::Task<StorageMetadata> LocalStorageClient::metadata(QString path)
{
    const QStringList segments = readableSegments(path);
    co_return co_await QtConcurrent::run(&readMetadata, m_folder, segments);
}

QCoro::Task<QUrl> LocalStorageClient::downloadURL(QString path)
{
    const QStringList segments = readableSegments(path);
    // The metadata is read only so that a missing object fails with ObjectNotFound before a URL is
    // formed.
    const StorageMetadata found = co_await QtConcurrent::run(&readMetadata, m_folder, segments);
    Q_UNUSED(found)
    co_return QUrl::fromLocalFile(underFolder(m_folder + u"/objects"_s, segments));
}

QCoro::Task<QByteArray> LocalStorageClient::getData(QString path, qint64 maxSize)
{
    const QStringList segments = readableSegments(path);
    // Both the read rule and the size limit are checked before the bytes are handed back.
    co_return co_await QtConcurrent::run(&readObject, m_folder, segments, maxSize);
}

} // namespace Cloud
