/*
 * Keeps remote configuration locally in three sets: defaults, the last fetched template and the
 * active values. fetch pulls a template from the source, stores it as fetched.json and keeps it in
 * memory. activate promotes those fetched entries to activated.json and the active set, then
 * discards the fetched copy. configValue looks in the active set first and then in the defaults. A
 * mutex guards the maps, and each coroutine checks through a QPointer after every await whether
 * the client still exists.
 */
#include "Platform/Cloud/RemoteConfig/LocalRemoteConfigClient.h"

#include "Platform/Cloud/CloudLog.h"
#include "Platform/Errors/ServiceError.h"
#include "Platform/Files/OwnFile.h"
#include "Platform/Files/OwnFolder.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace Cloud {

namespace {

// The error domain of every ServiceError raised here.
const auto domain = u"remoteconfig"_s;

using Entries = QHash<QString, QByteArray>;

// Values are raw bytes, so each one is stored as a base64 string under its key in a JSON object.
QJsonObject entriesToJson(const Entries &entries)
{
    QJsonObject json;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        json.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    return json;
}

// The values of the largest template read, in base64.
constexpr qint64 maximumValuesBytes = 2 * FileRemoteConfigTemplate::maximumBytes;

// Gives nothing when OwnFile cannot load the file or its contents are not a JSON object; a
// non-string member decodes to empty bytes.
std::optional<Entries> readEntries(const QString &path)
{
    const std::optional<QByteArray> bytes = OwnFile(path, maximumValuesBytes).load();
    if (!bytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcRemoteConfig) << "unreadable values in" << QFileInfo(path).fileName();
        return std::nullopt;
    }
    Entries entries;
    const QJsonObject json = doc.object();
    for (auto it = json.begin(); it != json.end(); ++it)
        entries.insert(it.key(), QByteArray::fromBase64(it.value().toString().toLatin1()));
    return entries;
}

// Runs on a thread-pool thread, so it takes its arguments by value. An empty optional deletes the
// file instead of writing it.
void writeEntries(QString path, std::optional<Entries> entries)
{
    if (!entries) {
        QFile::remove(path);
        return;
    }
    QString error;
    if (!OwnFile(path).write(QJsonDocument(entriesToJson(*entries)).toJson(QJsonDocument::Compact), &error))
        throw ServiceError(u"The configuration could not be stored: %1"_s.arg(error), domain,
                           int(RemoteConfigErrorCode::InternalError));
}

} // namespace

LocalRemoteConfigClient::LocalRemoteConfigClient(QString stateFolder, RemoteConfigTemplateSource &source,
                                                 QString defaultsFolder, QObject *parent)
    : QObject(parent)
    , m_stateFolder(std::move(stateFolder))
    , m_source(source)
    , m_defaultsFolder(std::move(defaultsFolder))
{
    // Restores the persisted state. A missing activated file leaves the active set empty, and a
    // missing fetched file leaves nothing pending, so activate answers false.
    OwnFolder::make(m_stateFolder);
    m_active = readEntries(QDir(m_stateFolder).filePath(u"activated.json"_s)).value_or(Entries{});
    m_fetched = readEntries(QDir(m_stateFolder).filePath(u"fetched.json"_s));
}

bool LocalRemoteConfigClient::setDefaultsFromFile(const QString &name)
{
    QFile file(QDir(m_defaultsFolder).filePath(name + u".json"_s));
    QJsonParseError error{};
    QJsonDocument doc;
    if (file.open(QIODevice::ReadOnly))
        doc = QJsonDocument::fromJson(file.readAll(), &error);
    // An unopened file leaves the zero-initialised error at NoError, so isOpen is checked as well.
    // Any failure clears the defaults and returns false.
    if (!file.isOpen() || error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcRemoteConfig).noquote() << "no defaults file" << name;
        const QMutexLocker lock(&m_mutex);
        m_defaults.clear();
        return false;
    }
    setDefaults(doc.object());
    return true;
}

void LocalRemoteConfigClient::setDefaults(const QJsonObject &defaults)
{
    // The conversion runs before the lock is taken, so the mutex is held only for the swap.
    Entries entries = configurationEntries(defaults);
    const QMutexLocker lock(&m_mutex);
    m_defaults = std::move(entries);
}

// Active values win over defaults; a key found in neither gives a default-constructed value.
RemoteConfigValue LocalRemoteConfigClient::configValue(const QString &key) const
{
    const QMutexLocker lock(&m_mutex);
    if (const auto it = m_active.constFind(key); it != m_active.cend())
        return {*it, RemoteConfigSource::Remote};
    if (const auto it = m_defaults.constFind(key); it != m_defaults.cend())
        return {*it, RemoteConfigSource::Default};
    return {};
}

QCoro::Task<RemoteConfigFetchStatus> LocalRemoteConfigClient::fetch()
{
    // Throttling applies only after a successful fetch and when the interval is positive; its
    // count is compared with elapsed seconds. For example, with 3600 and a last fetch 600 seconds
    // ago, 600 < 3600 gives Throttled without asking the source.
    if (m_minimumFetchInterval.count() > 0 && m_lastSuccessfulFetch.isValid()
        && m_lastSuccessfulFetch.secsTo(QDateTime::currentDateTimeUtc()) < m_minimumFetchInterval.count()) {
        m_lastFetchStatus = RemoteConfigFetchStatus::Throttled;
        co_return RemoteConfigFetchStatus(m_lastFetchStatus);
    }
    // The client may be destroyed while this coroutine is suspended; self becomes null then, and
    // members are not touched.
    QPointer self(this);
    QJsonObject values;
    try {
        values = co_await m_source.fetchTemplate();
    } catch (const ServiceError &error) {
        // The source's error is wrapped as InternalError; the status is recorded only if the
        // client still exists.
        if (self)
            m_lastFetchStatus = RemoteConfigFetchStatus::Failure;
        throw ServiceError(u"The configuration could not be fetched: %1"_s.arg(error.description()), domain,
                           int(RemoteConfigErrorCode::InternalError));
    }
    if (!self)
        throw ServiceError(u"The configuration client went away."_s, domain, int(RemoteConfigErrorCode::Unknown));
    Entries entries = configurationEntries(values);
    // The entries are stored on disk before the in-memory fetched set changes, and a copy goes to
    // the worker because they are moved afterwards.
    co_await QtConcurrent::run(&writeEntries, QDir(m_stateFolder).filePath(u"fetched.json"_s), std::optional(entries));
    if (!self)
        throw ServiceError(u"The configuration client went away."_s, domain, int(RemoteConfigErrorCode::Unknown));
    {
        const QMutexLocker lock(&m_mutex);
        m_fetched = std::move(entries);
    }
    // The throttle clock advances only here, after a successful fetch.
    m_lastSuccessfulFetch = QDateTime::currentDateTimeUtc();
    m_lastFetchStatus = RemoteConfigFetchStatus::Success;
    co_return RemoteConfigFetchStatus(m_lastFetchStatus);
}

QCoro::Task<bool> LocalRemoteConfigClient::activate()
{
    // The fetched set is copied under the lock, so the slow file writes run without holding it.
    std::optional<Entries> fetched;
    {
        const QMutexLocker lock(&m_mutex);
        fetched = m_fetched;
    }
    if (!fetched)
        co_return false;
    QPointer self(this);
    const QDir state(m_stateFolder);
    // activated.json is written before fetched.json is removed, so the fetched values are on disk
    // in at least one of the two files at every step.
    co_await QtConcurrent::run(&writeEntries, state.filePath(u"activated.json"_s), fetched);
    if (!self)
        co_return false;
    co_await QtConcurrent::run(&writeEntries, state.filePath(u"fetched.json"_s), std::optional<Entries>());
    if (!self)
        co_return false;
    // Memory changes only after both writes have finished and the client is known to still exist.
    const QMutexLocker lock(&m_mutex);
    m_active = std::move(*fetched);
    m_fetched.reset();
    co_return true;
}

QJsonObject FileRemoteConfigTemplate::readTemplate(const QString &filePath)
{
    // Often on the back end's one worker: a FIFO or a device there must never hold it.
    const std::optional<QByteArray> bytes = OwnFile(filePath, maximumBytes).load();
    // A file that cannot be loaded is reported as InternalError, the same code as a malformed one.
    if (!bytes)
        throw ServiceError(u"No configuration template."_s, domain, int(RemoteConfigErrorCode::InternalError));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw ServiceError(u"The configuration template is malformed: %1"_s.arg(error.errorString()), domain,
                           int(RemoteConfigErrorCode::InternalError));
    return doc.object();
}

QCoro::Task<QJsonObject> FileRemoteConfigTemplate::fetchTemplate()
{
    // The file is read and parsed on a thread-pool thread, and the coroutine resumes with the
    // parsed object or the exception readTemplate threw.
    co_return co_await QtConcurrent::run(&FileRemoteConfigTemplate::readTemplate, m_filePath);
}

} // namespace Cloud
