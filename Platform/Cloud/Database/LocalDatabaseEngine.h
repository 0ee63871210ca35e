#pragma once

#include "Platform/Cloud/Database/LocalDatabase.h"
#include "Platform/Cloud/Database/SqliteConnection.h"
#include "Platform/Errors/ServiceError.h"
#include "Platform/Reactive/Publisher.h"

#include <QCoroTask>
#include <QHash>
#include <QMutex>
#include <QPromise>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Cloud {

namespace detail {

/// The error domain of the database's own failures.
inline const QString domain = QStringLiteral("database");

/// Marks the calling thread as inside a mutation or transaction body of `owner` while it lives:
/// the write lock is held then, so a database call from there would wait for itself.
struct InsideMutation
{
    explicit InsideMutation(const void *owner);
    ~InsideMutation();
    InsideMutation(const InsideMutation &) = delete;
    InsideMutation &operator=(const InsideMutation &) = delete;
};

/// @throws ServiceError when the calling thread is inside a mutation of `owner`.
void checkNotInsideMutation(const void *owner);

/// @throws ServiceError for an empty path.
void checkDocumentPath(const DocumentPath &path);

/// A committed or pending change of one document, as listeners need to know it.
struct Change
{
    QString collection;
    QString id;
    std::optional<FieldMap> before;
    std::optional<FieldMap> after;
};

/// A rule one write must pass, run inside its transaction with the stored document (absent when
/// none) and what the write leaves (absent for a delete); it throws to refuse. Empty: no rule.
using WriteCheck = std::function<void(const std::optional<FieldMap> &before, const std::optional<FieldMap> &after)>;

/// A write of writeDocument that listeners already show but that is not committed yet.
struct PendingWrite
{
    quint64 sequence = 0;
    DocumentPath path;
    FieldMap fields; // as given, server timestamps included
    FieldMap shown;  // as listeners see it until committed: server timestamps as null
    WriteCheck check;
};

/// How a background commit of writeDocument ended.
struct CommitOutcome
{
    std::optional<ServiceError> error;
};

/// One query or document listener and what it last delivered.
struct Listener
{
    std::optional<Query> query;
    DocumentPath path;
    // Weak: the stream lives while its publisher or a subscription does; when it goes, its
    // source (the Registration) removes this entry.
    Reactive::WeakSubject<QuerySnapshot> querySubject;
    Reactive::WeakSubject<DocumentSnapshot> documentSubject;
    /// Throws to refuse a snapshot of a document listener; empty: none refused.
    std::function<void(const DocumentSnapshot &)> readCheck;
    bool delivered = false;
    QuerySnapshot lastQuery;
    DocumentSnapshot lastDocument;
};

} // namespace detail

/// The write and listener engine behind LocalDatabase: the connections, write transactions,
/// writes shown as pending until committed, and the listeners brought up to date from each
/// change. Shared with the client handles and the listeners' registrations, which hold it weakly.
///
/// Lock order: `writeLock`, then `changesLock` (a write queues its changes before it lets go of
/// the writer, so listeners get them in commit order). `readersLock` is taken alone. No lock is
/// held while a listener's callback runs. SQLite's own file lock is taken by BEGIN IMMEDIATE under
/// `writeLock`. A mutation or transaction body runs under `writeLock` and may not call the
/// database (InsideMutation).
struct LocalDatabase::Private : std::enable_shared_from_this<LocalDatabase::Private>
{
    QString file;
    QThread *thread = nullptr;
    std::unique_ptr<QObject> notifier; // lives on `thread`; receives the queued flushes
    QThreadPool pool;                  // background commits of writeDocument

    QMutex writeLock;
    std::unique_ptr<detail::SqliteConnection> writer;

    QMutex readersLock;
    std::vector<std::unique_ptr<detail::SqliteConnection>> readers;

    QMutex changesLock;
    QList<detail::Change> changes;
    bool flushScheduled = false;

    // Owned by `thread` alone.
    std::map<quint64, detail::Listener> listeners;
    quint64 nextListener = 0;
    QList<detail::PendingWrite> pending;
    quint64 nextPending = 0;
    struct AwaitingCommit
    {
        detail::PendingWrite write;
        std::shared_ptr<QPromise<void>> promise;
        std::shared_ptr<detail::CommitOutcome> outcome;
    };
    QList<AwaitingCommit> awaitingCommit;
    std::atomic<quint64> evaluations{0};
    std::atomic<int> listenerTotal{0}; // listeners.size(), readable from any thread

    /// @throws ServiceError off the database's thread.
    void checkThread(const char *what) const
    {
        if (QThread::currentThread() != thread)
            throw ServiceError(QStringLiteral("%1 must be called on the database's thread.")
                                   .arg(QLatin1StringView(what)),
                               detail::domain, 4);
    }

    /// A reader connection for the duration of one read.
    struct Reader
    {
        Private *d;
        std::unique_ptr<detail::SqliteConnection> connection;
        ~Reader()
        {
            QMutexLocker lock(&d->readersLock);
            if (d->readers.size() < 8)
                d->readers.push_back(std::move(connection));
        }
        detail::SqliteConnection *operator->() const { return connection.get(); }
        detail::SqliteConnection &operator*() const { return *connection; }
    };
    /// A pooled reader connection, or a new one.
    Reader reader();

    /// Queues `change` for the listeners (nothing when there are none) and schedules a flush.
    void enqueue(detail::Change change);
    /// Schedules one flush on the database's thread, if none is scheduled.
    void scheduleFlush();
    /// As scheduleFlush, with `changesLock` held.
    void scheduleFlushLocked();

    /// Whether `change` may alter what `listener` shows.
    static bool affects(const detail::Change &change, const detail::Listener &listener);
    /// The document at `path` as listeners see it: the newest pending write, else the stored one.
    DocumentSnapshot evaluate(const DocumentPath &path);
    /// The result of `query` as listeners see it: committed documents with pending writes over them.
    QuerySnapshot evaluate(const Query &query);
    /// Whether writes are pending in `collection`.
    [[nodiscard]] bool hasPending(const CollectionPath &collection) const;
    /// The result of `query` after `changes`, computed from its previous result `last` without
    /// reading the database; absent when that cannot be done exactly (a document left a result
    /// cut by the limit, so the next one is unknown; or writes are pending in the collection).
    std::optional<QuerySnapshot> applied(const Query &query, const QuerySnapshot &last,
                                         const QList<const detail::Change *> &changes) const;
    /// Brings every listener that the queued changes affect up to date (first snapshots too),
    /// then starts the commits of the writes it showed as pending.
    void flush();
    /// Commits the writes awaiting their commit on the pool, in the order they were made.
    void startCommits();

    /// What a write transaction stored (absent for a delete or nothing) and the changes it made.
    struct WriteResult
    {
        std::optional<FieldMap> stored;
        QList<detail::Change> changes;
    };
    /// The work of one write transaction, given the writer and the commit time.
    using WriteBody = std::function<WriteResult(detail::SqliteConnection &c, Timestamp now)>;
    /// Runs `body(connection, commitTime)` in one write transaction, then tells the listeners.
    /// @throws ServiceError, or what `body` throws; nothing is written then.
    WriteResult writeTransaction(const WriteBody &body);

    /// Replaces the document at `path` whole, after `check`; returns what was stored.
    FieldMap commit(const DocumentPath &path, const FieldMap &fields, const detail::WriteCheck &check);
    /// Deletes the document at `path` (nothing when there is none), after `check`.
    void remove(const DocumentPath &path, const detail::WriteCheck &check);
    /// The read-modify-write of updateDocument, after `check`.
    std::optional<FieldMap> update(const DocumentPath &path, const Mutation &mutation, const detail::WriteCheck &check);
    /// writeDocument: shows the write to listeners as pending at once, then commits it on the pool.
    static QCoro::Task<> writePending(std::weak_ptr<Private> weak, DocumentPath path, FieldMap fields,
                                      detail::WriteCheck check);
};

namespace detail {

/// Registers a query listener; its first snapshot comes with the next flush.
[[nodiscard]] Reactive::Publisher<QuerySnapshot> listenTo(const std::shared_ptr<LocalDatabase::Private> &d,
                                                          const Query &query);
/// Registers a document listener whose snapshots pass `readCheck` (empty: all pass).
[[nodiscard]] Reactive::Publisher<DocumentSnapshot>
listenTo(const std::shared_ptr<LocalDatabase::Private> &d, const DocumentPath &path,
         std::function<void(const DocumentSnapshot &)> readCheck = {});

} // namespace detail

} // namespace Cloud
