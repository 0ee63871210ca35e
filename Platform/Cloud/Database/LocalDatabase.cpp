#include "Platform/Cloud/Database/LocalDatabase.h"

#include "Platform/Cloud/CloudLog.h"
#include "Platform/Cloud/Database/IndexValue.h"
#include "Platform/Cloud/Database/SqliteConnection.h"
#include "Platform/Cloud/Database/StoredFields.h"
#include "Platform/Errors/ServiceError.h"
#include "Platform/Reactive/Operators.h"

#include <QCoroFuture>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <QPromise>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <map>

using namespace Qt::StringLiterals;

namespace Cloud {

namespace {

using detail::SqliteConnection;

const QString domain = u"database"_s;

// The mutation of updateDocument runs with the write lock held; a database call from inside it
// would deadlock, so it is refused.
thread_local const void *t_insideMutation = nullptr;

/// Marks the calling thread as inside a mutation of `owner` while it lives.
struct InsideMutation
{
    explicit InsideMutation(const void *owner) { t_insideMutation = owner; }
    ~InsideMutation() { t_insideMutation = nullptr; }
    InsideMutation(const InsideMutation &) = delete;
    InsideMutation &operator=(const InsideMutation &) = delete;
};

void checkNotInsideMutation(const void *owner)
{
    if (t_insideMutation == owner)
        throw ServiceError(u"The database cannot be used from inside a document update."_s, domain, 4);
}

// Server timestamps become `replacement` at any depth.
Value resolved(const Value &value, const Value &replacement)
{
    switch (value.kind()) {
    case Value::Kind::ServerTimestamp: return replacement;
    case Value::Kind::Array: {
        ValueArray items;
        items.reserve(value.toArray().size());
        for (const auto &item : value.toArray())
            items.append(resolved(item, replacement));
        return items;
    }
    case Value::Kind::Map: {
        FieldMap fields;
        for (auto it = value.toMap().cbegin(); it != value.toMap().cend(); ++it)
            fields.insert(it.key(), resolved(it.value(), replacement));
        return fields;
    }
    default: return value;
    }
}

FieldMap resolvedFields(const FieldMap &fields, const Value &replacement)
{
    FieldMap out;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        out.insert(it.key(), resolved(it.value(), replacement));
    return out;
}

constexpr const char *schema[] = {
    "CREATE TABLE IF NOT EXISTS documents ("
    " collection TEXT NOT NULL, id TEXT NOT NULL, data BLOB NOT NULL,"
    " PRIMARY KEY (collection, id)) WITHOUT ROWID",
    // One row per top-level field; `value` has no affinity, so each key keeps its storage class
    // and SQLite compares it as queries order (numbers numerically, text and blobs by bytes).
    "CREATE TABLE IF NOT EXISTS field_index ("
    // (Key columns first: SQLite 3.40's integrity check misreads other layouts.)
    " collection TEXT NOT NULL, field TEXT NOT NULL, rank INTEGER NOT NULL, value NOT NULL,"
    " id TEXT NOT NULL, kind INTEGER NOT NULL,"
    " PRIMARY KEY (collection, field, rank, value, id)) WITHOUT ROWID",
    "CREATE UNIQUE INDEX IF NOT EXISTS field_index_by_document ON field_index (collection, id, field)",
};

std::optional<FieldMap> readStored(SqliteConnection &c, const QString &collection, const QString &id)
{
    auto stmt = c.prepare("SELECT data FROM documents WHERE collection = ? AND id = ?");
    stmt.bind(collection);
    stmt.bind(id);
    if (!stmt.step())
        return std::nullopt;
    return stmt.fields(0);
}

/// What a write replaces: nothing, or a stored document with its fields (absent when its bytes
/// are damaged: no listener ever showed it, so the write may still replace it).
struct Replaced
{
    bool exists = false;
    std::optional<FieldMap> fields;
};

Replaced readReplaced(SqliteConnection &c, const QString &collection, const QString &id)
{
    auto stmt = c.prepare("SELECT data FROM documents WHERE collection = ? AND id = ?");
    stmt.bind(collection);
    stmt.bind(id);
    if (!stmt.step())
        return {};
    try {
        return {true, stmt.fields(0)};
    } catch (const ServiceError &) {
        return {true, std::nullopt};
    }
}

void removeStored(SqliteConnection &c, const QString &collection, const QString &id)
{
    {
        auto stmt = c.prepare("DELETE FROM field_index WHERE collection = ? AND id = ?");
        stmt.bind(collection);
        stmt.bind(id);
        stmt.run();
    }
    auto stmt = c.prepare("DELETE FROM documents WHERE collection = ? AND id = ?");
    stmt.bind(collection);
    stmt.bind(id);
    stmt.run();
}

void indexFields(SqliteConnection &c, const QString &collection, const QString &id, const FieldMap &fields)
{
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        auto stmt = c.prepare(
            "INSERT INTO field_index (collection, field, rank, value, kind, id) VALUES (?, ?, ?, ?, ?, ?)");
        stmt.bind(collection);
        stmt.bind(it.key());
        stmt.bind(IndexValue::of(it.value()));
        stmt.bind(id);
        stmt.run();
    }
}

void store(SqliteConnection &c, const QString &collection, const QString &id, const FieldMap &fields)
{
    removeStored(c, collection, id);
    {
        auto stmt = c.prepare("INSERT INTO documents (collection, id, data) VALUES (?, ?, ?)");
        stmt.bind(collection);
        stmt.bind(id);
        stmt.bindBlob(encodeStoredFields(fields));
        stmt.run();
    }
    indexFields(c, collection, id, fields);
}

/// The number of top-level fields that the head of a document's stored form announces; absent
/// for the older JSON form or a head that cannot be read.
std::optional<qint64> announcedFieldCount(const QByteArray &head)
{
    if (head.size() < 2 || head.at(0) != '\x01')
        return std::nullopt;
    quint64 count = 0;
    for (qsizetype i = 1, shift = 0; i < head.size() && shift < 63; ++i, shift += 7) {
        const auto byte = quint8(head.at(i));
        count |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return count <= quint64(std::numeric_limits<qint64>::max()) ? std::optional(qint64(count)) : std::nullopt;
    }
    return std::nullopt;
}

qint64 indexRowCount(SqliteConnection &c)
{
    auto all = c.prepare("SELECT count(*) FROM field_index");
    return all.step() ? all.integer(0) : 0;
}

/// True when some document's rows in the index are not one per top-level field (a damaged
/// document has none, as after a rebuild), or rows stand for documents that are gone. A document
/// whose head announces another count than its rows is read in full.
bool documentsDisagreeWithIndex(SqliteConnection &c)
{
    qint64 documentRows = 0;
    {
        auto stmt = c.prepare("SELECT d.collection, d.id, substr(d.data, 1, 11),"
                              " (SELECT count(*) FROM field_index AS i WHERE i.collection = d.collection AND i.id = d.id)"
                              " FROM documents AS d");
        while (stmt.step()) {
            const qint64 rows = stmt.integer(3);
            documentRows += rows;
            if (announcedFieldCount(stmt.blob(2)) == rows)
                continue;
            qint64 fields = 0;
            try {
                fields = readStored(c, stmt.text(0), stmt.text(1)).value_or(FieldMap{}).size();
            } catch (const ServiceError &) {
                fields = 0;
            }
            if (fields != rows)
                return true;
        }
    }
    return indexRowCount(c) != documentRows;
}

/// True when the index does not hold one row per top-level field of every document: rows were
/// lost or left behind by a writer that bypassed the database, or the index was dropped (a
/// rebuilt schema recreates it empty). Cheap when they agree: the field counts that the heads of
/// the stored documents announce, added up, against the index's rows; only when those differ (or
/// a head does not say) is each document compared with its rows.
bool indexMismatch(SqliteConnection &c)
{
    qint64 announced = 0;
    bool known = true;
    {
        auto heads = c.prepare("SELECT substr(data, 1, 11) FROM documents");
        while (known && heads.step()) {
            const auto count = announcedFieldCount(heads.blob(0));
            known = count.has_value();
            announced += count.value_or(0);
        }
    }
    if (known && announced == indexRowCount(c))
        return false;
    return documentsDisagreeWithIndex(c);
}

/// Writes the index again from the documents; damaged documents get no rows, as in queries.
void rebuildIndex(SqliteConnection &c)
{
    c.exec("DELETE FROM field_index");
    auto select = c.prepare("SELECT collection, id, data FROM documents");
    qint64 skipped = 0;
    while (select.step()) {
        FieldMap fields;
        try {
            fields = select.fields(2);
        } catch (const ServiceError &) {
            ++skipped;
            continue;
        }
        indexFields(c, select.text(0), select.text(1), fields);
    }
    qCWarning(lcDatabase).nospace() << "the field index did not match the documents and was rebuilt ("
                                    << skipped << " damaged documents left out)";
}

// Filters on booleans and nulls match many documents; start from a more selective one.
QList<Query::Filter> filtersBySelectivity(QList<Query::Filter> filters)
{
    std::stable_sort(filters.begin(), filters.end(), [](const Query::Filter &a, const Query::Filter &b) {
        const auto broad = [](const Value &v) { return v.isBool() || v.isNull(); };
        return !broad(a.value) && broad(b.value);
    });
    return filters;
}

QuerySnapshot runQuery(SqliteConnection &c, const Query &query)
{
    const QString collection = query.collection().toString();
    const auto filters = filtersBySelectivity(query.filters());
    const auto &ordering = query.ordering();
    const char *dir = ordering && ordering->direction == Query::Direction::Descending ? " DESC" : "";

    // The SQL text depends only on the query's shape; every name and value is bound.
    QByteArray sql;
    if (filters.isEmpty() && !ordering) {
        sql = "SELECT d.id, d.data FROM documents AS d WHERE d.collection = ? ORDER BY d.id LIMIT ?";
    } else if (filters.isEmpty()) {
        sql = "SELECT d.id, d.data FROM field_index AS o"
              " CROSS JOIN documents AS d ON d.collection = o.collection AND d.id = o.id"
              " WHERE o.collection = ? AND o.field = ?";
        sql += QByteArray(" ORDER BY o.rank") + dir + ", o.value" + dir + ", o.id" + dir + " LIMIT ?";
    } else {
        // The filters and the ordering pick the ids from the index alone; only the documents
        // that make the cut are then read.
        sql = "SELECT d.id, d.data FROM (SELECT f0.collection AS c, f0.id AS id";
        if (ordering)
            sql += ", o.rank AS r, o.value AS v";
        sql += " FROM field_index AS f0";
        for (qsizetype i = 1; i < filters.size(); ++i) {
            const QByteArray f = "f" + QByteArray::number(i);
            sql += " CROSS JOIN field_index AS " + f + " ON " + f + ".collection = f0.collection AND " + f
                + ".field = ? AND " + f + ".rank = ? AND " + f + ".value = ? AND " + f + ".kind = ? AND " + f
                + ".id = f0.id";
        }
        if (ordering)
            sql += " CROSS JOIN field_index AS o ON o.collection = f0.collection AND o.id = f0.id AND o.field = ?";
        sql += " WHERE f0.collection = ? AND f0.field = ? AND f0.rank = ? AND f0.value = ? AND f0.kind = ?";
        const auto order = [&](const QByteArray &from) {
            return ordering ? from + "r" + dir + ", " + from + "v" + dir + ", " + from + "id" + dir : from + "id";
        };
        sql += " ORDER BY " + order("") + " LIMIT ?) AS top"
               " CROSS JOIN documents AS d ON d.collection = top.c AND d.id = top.id ORDER BY " + order("top.");
    }

    auto stmt = c.prepare(sql);
    if (filters.isEmpty()) {
        stmt.bind(collection);
        if (ordering)
            stmt.bind(ordering->field);
    } else {
        for (qsizetype i = 1; i < filters.size(); ++i) {
            stmt.bind(filters.at(i).field);
            stmt.bind(IndexValue::of(filters.at(i).value));
        }
        if (ordering)
            stmt.bind(ordering->field);
        stmt.bind(collection);
        stmt.bind(filters.first().field);
        stmt.bind(IndexValue::of(filters.first().value));
    }
    stmt.bind(qint64(query.limitCount().value_or(-1)));

    QuerySnapshot snapshot;
    const auto parent = query.collection();
    while (stmt.step()) {
        try {
            snapshot.documents.append({DocumentPath(parent, stmt.text(0)), stmt.fields(1)});
        } catch (const ServiceError &error) {
            // One unreadable document must not hide the others.
            qCWarning(lcDatabase).noquote() << "a document of" << parent.name() << "was skipped:" << error.description();
        }
    }
    return snapshot;
}

/// Sorts `documents` in the order of `query` (ordering field, then id; or id alone).
void sortLikeQuery(QList<DocumentSnapshot> &documents, const Query &query)
{
    const auto &ordering = query.ordering();
    std::sort(documents.begin(), documents.end(), [&](const DocumentSnapshot &a, const DocumentSnapshot &b) {
        int c = 0;
        if (ordering)
            c = compareValues(a.data->value(ordering->field), b.data->value(ordering->field));
        if (c == 0)
            c = compareUtf8(a.id(), b.id());
        if (ordering && ordering->direction == Query::Direction::Descending)
            c = -c;
        return c < 0;
    });
}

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

} // namespace

struct LocalDatabase::Private : std::enable_shared_from_this<LocalDatabase::Private>
{
    QString file;
    QThread *thread = nullptr;
    std::unique_ptr<QObject> notifier; // lives on `thread`; receives the queued flushes
    QThreadPool pool;                  // background commits of writeDocument

    QMutex writeLock;
    std::unique_ptr<SqliteConnection> writer;

    QMutex readersLock;
    std::vector<std::unique_ptr<SqliteConnection>> readers;

    QMutex changesLock;
    QList<Change> changes;
    bool flushScheduled = false;

    // Owned by `thread` alone.
    std::map<quint64, Listener> listeners;
    quint64 nextListener = 0;
    QList<PendingWrite> pending;
    quint64 nextPending = 0;
    struct AwaitingCommit
    {
        PendingWrite write;
        std::shared_ptr<QPromise<void>> promise;
        std::shared_ptr<CommitOutcome> outcome;
    };
    QList<AwaitingCommit> awaitingCommit;
    std::atomic<quint64> evaluations{0};
    std::atomic<int> listenerTotal{0}; // listeners.size(), readable from any thread

    void checkThread(const char *what) const
    {
        if (QThread::currentThread() != thread)
            throw ServiceError(u"%1 must be called on the database's thread."_s.arg(QLatin1StringView(what)), domain, 4);
    }

    /// A reader connection for the duration of one read.
    struct Reader
    {
        Private *d;
        std::unique_ptr<SqliteConnection> connection;
        ~Reader()
        {
            QMutexLocker lock(&d->readersLock);
            if (d->readers.size() < 8)
                d->readers.push_back(std::move(connection));
        }
        SqliteConnection *operator->() const { return connection.get(); }
        SqliteConnection &operator*() const { return *connection; }
    };
    Reader reader()
    {
        {
            QMutexLocker lock(&readersLock);
            if (!readers.empty()) {
                auto c = std::move(readers.back());
                readers.pop_back();
                return {this, std::move(c)};
            }
        }
        return {this, std::make_unique<SqliteConnection>(file, true)};
    }

    void enqueue(Change change)
    {
        // Read after the commit: a listener made later reads the committed state anyway.
        if (listenerTotal == 0)
            return;
        QMutexLocker lock(&changesLock);
        changes.append(std::move(change));
        scheduleFlushLocked();
    }

    void scheduleFlush()
    {
        QMutexLocker lock(&changesLock);
        scheduleFlushLocked();
    }

    void scheduleFlushLocked()
    {
        if (flushScheduled)
            return;
        flushScheduled = true;

        std::weak_ptr<Private> weak = weak_from_this();
        QMetaObject::invokeMethod(
            notifier.get(),
            [weak] {
                if (auto self = weak.lock())
                    self->flush();
            },
            Qt::QueuedConnection);
    }

    static bool affects(const Change &change, const Listener &listener)
    {
        if (!listener.query)
            return change.collection == listener.path.parent().toString() && change.id == listener.path.id();
        if (change.collection != listener.query->collection().toString())
            return false;
        return (change.before && listener.query->matches(*change.before))
            || (change.after && listener.query->matches(*change.after));
    }

    DocumentSnapshot evaluate(const DocumentPath &path)
    {
        for (auto it = pending.crbegin(); it != pending.crend(); ++it) {
            if (it->path == path)
                return {path, it->shown};
        }
        auto r = reader();
        return {path, readStored(*r, path.parent().toString(), path.id())};
    }

    QuerySnapshot evaluate(const Query &query)
    {
        // Pending writes of this collection, the newest per document.
        QHash<QString, const PendingWrite *> overlay;
        for (const auto &write : std::as_const(pending)) {
            if (write.path.parent() == query.collection())
                overlay.insert(write.path.id(), &write);
        }
        auto r = reader();
        if (overlay.isEmpty())
            return runQuery(*r, query);

        // Ask for enough committed documents to fill the limit after replacing the pending ones.
        Query wider = query;
        if (query.limitCount())
            wider = Query(query.collection());
        for (const auto &filter : query.filters())
            wider = wider.whereEqualTo(filter.field, filter.value);
        if (query.ordering())
            wider = wider.orderBy(query.ordering()->field, query.ordering()->direction);
        if (query.limitCount())
            wider = wider.limit(*query.limitCount() + int(overlay.size()));
        QuerySnapshot snapshot = runQuery(*r, wider);
        snapshot.documents.removeIf([&](const DocumentSnapshot &doc) { return overlay.contains(doc.id()); });
        for (const auto *write : std::as_const(overlay)) {
            if (query.matches(write->shown))
                snapshot.documents.append({write->path, write->shown});
        }
        sortLikeQuery(snapshot.documents, query);
        if (query.limitCount() && snapshot.documents.size() > *query.limitCount())
            snapshot.documents.resize(*query.limitCount());
        return snapshot;
    }

    [[nodiscard]] bool hasPending(const CollectionPath &collection) const
    {
        return std::any_of(pending.cbegin(), pending.cend(),
                           [&](const PendingWrite &w) { return w.path.parent() == collection; });
    }

    /// The result of `query` after `changes`, computed from its previous result `last` without
    /// reading the database; absent when that cannot be done exactly (a document left a result
    /// cut by the limit, so the next one is unknown; or writes are pending in the collection).
    std::optional<QuerySnapshot> applied(const Query &query, const QuerySnapshot &last,
                                         const QList<const Change *> &changes) const
    {
        if (hasPending(query.collection()))
            return std::nullopt;
        const auto limit = query.limitCount();
        const auto &ordering = query.ordering();
        // With a limit, a full result may have more documents behind it.
        bool complete = !limit || last.documents.size() < *limit;
        const auto before = [&](const FieldMap &a, const QString &aId, const DocumentSnapshot &b) {
            int c = ordering ? compareValues(a.value(ordering->field), b.data->value(ordering->field)) : 0;
            if (c == 0)
                c = compareUtf8(aId, b.id());
            if (ordering && ordering->direction == Query::Direction::Descending)
                c = -c;
            return c < 0;
        };
        QuerySnapshot result = last;
        auto &docs = result.documents;
        for (const Change *change : changes) {
            const auto found = std::find_if(docs.begin(), docs.end(),
                                            [&](const DocumentSnapshot &d) { return d.id() == change->id; });
            if (found != docs.end()) {
                docs.erase(found);
                if (!complete)
                    return std::nullopt;
            }
            if (!change->after || !query.matches(*change->after))
                continue;
            const auto at = std::find_if(docs.begin(), docs.end(),
                                         [&](const DocumentSnapshot &d) { return before(*change->after, change->id, d); });
            if (at == docs.end() && !complete)
                continue; // sorts behind the cut
            docs.insert(at, DocumentSnapshot{DocumentPath(query.collection(), change->id), change->after});
            if (limit && docs.size() > *limit) {
                docs.removeLast();
                complete = false;
            }
        }
        return result;
    }

    void flush()
    {
        QList<Change> batch;
        {
            QMutexLocker lock(&changesLock);
            flushScheduled = false;
            batch = std::exchange(changes, {});
        }
        std::vector<quint64> ids;
        ids.reserve(listeners.size());
        for (const auto &[id, listener] : listeners)
            ids.push_back(id);

        // Keep this object alive while callbacks run: one of them may destroy the database.
        const auto self = shared_from_this();
        for (const quint64 id : ids) {
            auto it = listeners.find(id);
            if (it == listeners.end())
                continue;
            Listener &listener = it->second;
            QList<const Change *> relevant;
            for (const auto &change : std::as_const(batch)) {
                if (affects(change, listener))
                    relevant.append(&change);
            }
            if (listener.delivered && relevant.isEmpty())
                continue;
            ++evaluations;
            try {
                if (listener.query) {
                    std::optional<QuerySnapshot> updated;
                    if (listener.delivered)
                        updated = applied(*listener.query, listener.lastQuery, relevant);
                    QuerySnapshot snapshot = updated ? std::move(*updated) : evaluate(*listener.query);
                    if (listener.delivered && snapshot == listener.lastQuery)
                        continue;
                    listener.delivered = true;
                    listener.lastQuery = snapshot;
                    const auto subject = listener.querySubject;
                    subject.send(snapshot); // `listener` may be gone after this
                } else {
                    DocumentSnapshot snapshot = listener.delivered && !hasPending(listener.path.parent())
                        ? DocumentSnapshot{listener.path, relevant.last()->after}
                        : evaluate(listener.path);
                    if (listener.readCheck)
                        listener.readCheck(snapshot);
                    if (listener.delivered && snapshot == listener.lastDocument)
                        continue;
                    listener.delivered = true;
                    listener.lastDocument = snapshot;
                    const auto subject = listener.documentSubject;
                    subject.send(snapshot);
                }
            } catch (const ServiceError &error) {
                qCWarning(lcDatabase) << "listener ended:" << error.description();
                auto gone = listeners.find(id);
                if (gone == listeners.end())
                    continue;
                auto querySubject = gone->second.querySubject;
                auto documentSubject = gone->second.documentSubject;
                listeners.erase(gone);
                --listenerTotal;
                querySubject.fail(error);
                documentSubject.fail(error);
            }
        }
        startCommits();
    }

    // Writes shown as pending by this flush may now be committed, in the order they were made
    // (the pool has one thread).
    void startCommits()
    {
        const auto due = std::exchange(awaitingCommit, {});
        for (const auto &item : due) {
            (void)QtConcurrent::run(&pool, [weak = weak_from_this(), item] {
                item.promise->start();
                try {
                    if (auto self = weak.lock())
                        self->commit(item.write.path, item.write.fields, item.write.check);
                    else
                        throw ServiceError(u"The database was closed."_s, domain, 6);
                } catch (const ServiceError &error) {
                    item.outcome->error = error;
                }
                item.promise->finish();
            });
        }
    }

    struct WriteResult
    {
        std::optional<FieldMap> stored;
        QList<Change> changes;
    };

    /// Runs `body(connection, commitTime)` in one write transaction, then tells the listeners.
    template<typename Body>
    WriteResult writeTransaction(Body body)
    {
        checkNotInsideMutation(this);
        QMutexLocker lock(&writeLock);
        SqliteConnection &c = *writer;
        c.exec("BEGIN IMMEDIATE");
        WriteResult result;
        try {
            result = body(c, Timestamp::now());
            c.exec("COMMIT");
        } catch (...) {
            sqlite3_exec(c.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        // Queued before the lock is released, so listeners get changes in commit order.
        for (const auto &change : result.changes)
            enqueue(change);
        return result;
    }

    FieldMap commit(const DocumentPath &path, const FieldMap &fields, const WriteCheck &check)
    {
        checkFields(fields);
        const QString collection = path.parent().toString();
        const QString id = path.id();
        return *writeTransaction([&](SqliteConnection &c, Timestamp now) {
                    FieldMap stored = resolvedFields(fields, now);
                    std::optional<FieldMap> before;
                    if (check) {
                        before = readStored(c, collection, id); // a rule must see what it replaces
                        check(before, stored);
                    } else {
                        before = readReplaced(c, collection, id).fields;
                    }
                    store(c, collection, id, stored);
                    return WriteResult{stored, {Change{collection, id, std::move(before), stored}}};
                }).stored;
    }

    void remove(const DocumentPath &path, const WriteCheck &check)
    {
        const QString collection = path.parent().toString();
        const QString id = path.id();
        writeTransaction([&](SqliteConnection &c, Timestamp) {
            std::optional<FieldMap> before;
            if (check) {
                before = readStored(c, collection, id);
                if (!before)
                    return WriteResult{};
                check(before, std::nullopt);
            } else {
                Replaced replaced = readReplaced(c, collection, id);
                if (!replaced.exists)
                    return WriteResult{};
                before = std::move(replaced.fields);
            }
            removeStored(c, collection, id);
            return WriteResult{std::nullopt, {Change{collection, id, std::move(before), std::nullopt}}};
        });
    }

    std::optional<FieldMap> update(const DocumentPath &path, const Mutation &mutation, const WriteCheck &check)
    {
        const QString collection = path.parent().toString();
        const QString id = path.id();
        const void *owner = this;
        return writeTransaction([&](SqliteConnection &c, Timestamp now) {
                   auto before = readStored(c, collection, id);
                   std::optional<FieldMap> next;
                   {
                       const InsideMutation inside(owner);
                       next = mutation(before);
                   }
                   if (!next)
                       return WriteResult{};
                   checkFields(*next);
                   FieldMap stored = resolvedFields(*next, now);
                   if (check)
                       check(before, stored);
                   store(c, collection, id, stored);
                   return WriteResult{stored, {Change{collection, id, std::move(before), stored}}};
               })
            .stored;
    }

    static QCoro::Task<> writePending(std::weak_ptr<Private> weak, DocumentPath path, FieldMap fields, WriteCheck check)
    {
        std::shared_ptr<CommitOutcome> outcome;
        QFuture<void> committed;
        FieldMap shown;
        {
            auto d = weak.lock();
            if (!d)
                throw ServiceError(u"The database was closed."_s, domain, 6);
            d->checkThread("writeDocument");
            checkNotInsideMutation(d.get());
            checkFields(fields);
            shown = resolvedFields(fields, Value());
            std::optional<FieldMap> before;
            try {
                before = d->evaluate(path).data;
            } catch (const ServiceError &) {
                if (check)
                    throw;
                // A damaged document was never shown; the write replaces it.
            }
            // Checked again when committed; a write refused now is never shown.
            if (check)
                check(before, resolvedFields(fields, Timestamp::now()));
            const PendingWrite write{++d->nextPending, path, fields, shown, check};
            d->pending.append(write);
            auto promise = std::make_shared<QPromise<void>>();
            committed = promise->future();
            outcome = std::make_shared<CommitOutcome>();
            d->awaitingCommit.append({write, promise, outcome});
            d->enqueue(Change{path.parent().toString(), path.id(), std::move(before), shown});
            d->scheduleFlush(); // the flush starts the commit, listeners or not
            const quint64 sequence = write.sequence;
            co_await committed;

            d = weak.lock();
            if (!d)
                throw ServiceError(u"The database was closed."_s, domain, 6);
            d->pending.removeIf([sequence](const PendingWrite &w) { return w.sequence == sequence; });
            auto after = d->evaluate(path).data;
            d->enqueue(Change{path.parent().toString(), path.id(), shown, std::move(after)});
        }
        if (!outcome->error && committed.isCanceled())
            throw ServiceError(u"The database was closed."_s, domain, 6);
        if (outcome->error)
            throw *outcome->error;
    }
};

namespace {

struct Registration
{
    Registration(std::weak_ptr<LocalDatabase::Private> database, quint64 listener) : d(std::move(database)), id(listener) {}
    Registration(const Registration &) = delete;
    Registration &operator=(const Registration &) = delete;
    std::weak_ptr<LocalDatabase::Private> d;
    quint64 id = 0;
    ~Registration()
    {
        if (auto p = d.lock()) {
            auto it = p->listeners.find(id);
            if (it != p->listeners.end()) {
                p->listeners.erase(it);
                --p->listenerTotal;
            }
        }
    }
};

} // namespace

LocalDatabase::LocalDatabase(const QString &directory) : d(std::make_shared<Private>())
{
    if (!QDir().mkpath(directory))
        throw ServiceError(u"The database folder could not be created."_s, domain, 1);
    d->file = QDir(directory).filePath(u"database.sqlite"_s);
    d->thread = QThread::currentThread();
    d->notifier = std::make_unique<QObject>();
    d->pool.setMaxThreadCount(1);
    d->writer = std::make_unique<SqliteConnection>(d->file, false);
    d->writer->exec("BEGIN IMMEDIATE");
    try {
        for (const char *sql : schema)
            d->writer->exec(sql);
        if (indexMismatch(*d->writer))
            rebuildIndex(*d->writer);
        d->writer->exec("COMMIT");
    } catch (...) {
        sqlite3_exec(d->writer->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

LocalDatabase::~LocalDatabase()
{
    d->pool.waitForDone();
}

QString LocalDatabase::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/cloud"_s;
}

QString LocalDatabase::filePath() const { return d->file; }

namespace {

void checkDocumentPath(const DocumentPath &path)
{
    if (path.isEmpty())
        throw ServiceError(u"The document path is empty."_s, domain, 3);
}

DocumentSnapshot readDocument(LocalDatabase::Private &d, const DocumentPath &path)
{
    checkNotInsideMutation(&d);
    checkDocumentPath(path);
    auto r = d.reader();
    return {path, readStored(*r, path.parent().toString(), path.id())};
}

QuerySnapshot readDocuments(LocalDatabase::Private &d, const Query &query)
{
    checkNotInsideMutation(&d);
    if (query.collection().isEmpty())
        throw ServiceError(u"The collection path is empty."_s, domain, 3);
    auto r = d.reader();
    return runQuery(*r, query);
}

} // namespace

DocumentSnapshot LocalDatabase::document(const DocumentPath &path) { return readDocument(*d, path); }

QuerySnapshot LocalDatabase::documents(const Query &query) { return readDocuments(*d, query); }

FieldMap LocalDatabase::setDocument(const DocumentPath &path, const FieldMap &fields)
{
    checkDocumentPath(path);
    return d->commit(path, fields, {});
}

void LocalDatabase::setDocuments(const QList<std::pair<DocumentPath, FieldMap>> &documents)
{
    for (const auto &[path, fields] : documents) {
        checkDocumentPath(path);
        checkFields(fields);
    }
    d->writeTransaction([&](SqliteConnection &c, Timestamp now) {
        Private::WriteResult result;
        for (const auto &[path, fields] : documents) {
            const QString collection = path.parent().toString();
            auto before = readReplaced(c, collection, path.id()).fields;
            FieldMap stored = resolvedFields(fields, now);
            store(c, collection, path.id(), stored);
            result.changes.append(Change{collection, path.id(), std::move(before), std::move(stored)});
        }
        return result;
    });
}

namespace {

/// The transaction of runTransaction over the writer connection, collecting what listeners need.
class WriteTransaction final : public LocalDatabase::Transaction
{
public:
    WriteTransaction(SqliteConnection &c, Timestamp now) : m_c(c), m_now(now) {}

    DocumentSnapshot document(const DocumentPath &path) override
    {
        checkDocumentPath(path);
        return {path, readStored(m_c, path.parent().toString(), path.id())};
    }
    QuerySnapshot documents(const Query &query) override
    {
        if (query.collection().isEmpty())
            throw ServiceError(u"The collection path is empty."_s, domain, 3);
        return runQuery(m_c, query);
    }
    void setDocument(const DocumentPath &path, const FieldMap &fields) override
    {
        checkDocumentPath(path);
        checkFields(fields);
        const QString collection = path.parent().toString();
        auto before = readReplaced(m_c, collection, path.id()).fields;
        FieldMap stored = resolvedFields(fields, m_now);
        store(m_c, collection, path.id(), stored);
        changes.append(Change{collection, path.id(), std::move(before), std::move(stored)});
    }

    QList<Change> changes;

private:
    SqliteConnection &m_c;
    Timestamp m_now;
};

} // namespace

void LocalDatabase::runTransaction(const std::function<void(Transaction &)> &body)
{
    const void *owner = d.get();
    d->writeTransaction([&](SqliteConnection &c, Timestamp now) {
        WriteTransaction transaction(c, now);
        {
            // The write lock is held: a call on the database from `body` would wait for itself.
            const InsideMutation inside(owner);
            body(transaction);
        }
        return Private::WriteResult{std::nullopt, std::move(transaction.changes)};
    });
}

void LocalDatabase::deleteDocument(const DocumentPath &path)
{
    checkDocumentPath(path);
    d->remove(path, {});
}

std::optional<FieldMap> LocalDatabase::updateDocument(const DocumentPath &path, const Mutation &mutation)
{
    checkDocumentPath(path);
    return d->update(path, mutation, {});
}

QCoro::Task<> LocalDatabase::writeDocument(DocumentPath path, FieldMap fields)
{
    checkDocumentPath(path);
    return Private::writePending(d, std::move(path), std::move(fields), {});
}

namespace {

template<typename T>
Reactive::Publisher<T> registerListener(const std::shared_ptr<LocalDatabase::Private> &d, Listener listener,
                                        Reactive::WeakSubject<T> Listener::*subject)
{
    const quint64 id = ++d->nextListener;
    const Reactive::Subject<T> made;
    listener.*subject = made.weak();
    d->listeners.emplace(id, std::move(listener));
    ++d->listenerTotal;
    made.setSource(std::make_shared<Registration>(d, id));
    d->scheduleFlush();
    return made.publisher();
}

Reactive::Publisher<QuerySnapshot> listenTo(const std::shared_ptr<LocalDatabase::Private> &d, const Query &query)
{
    d->checkThread("listen");
    if (query.collection().isEmpty())
        throw ServiceError(u"The collection path is empty."_s, domain, 3);
    Listener listener;
    listener.query = query;
    return registerListener(d, std::move(listener), &Listener::querySubject);
}

Reactive::Publisher<DocumentSnapshot> listenTo(const std::shared_ptr<LocalDatabase::Private> &d, const DocumentPath &path,
                                               std::function<void(const DocumentSnapshot &)> readCheck = {})
{
    d->checkThread("listen");
    checkDocumentPath(path);
    Listener listener;
    listener.path = path;
    listener.readCheck = std::move(readCheck);
    return registerListener(d, std::move(listener), &Listener::documentSubject);
}

/// The database as a client sees it: its own reads and listeners, every write checked by a rule.
class ClientHandle final : public Database
{
public:
    ClientHandle(std::shared_ptr<LocalDatabase::Private> d, const IdentitySource *identity, LocalDatabase::WriteRule rule,
                 LocalDatabase::DocumentReadRule documentRule, LocalDatabase::QueryReadRule queryRule)
        : m_d(std::move(d))
        , m_identity(identity)
        , m_rule(std::move(rule))
        , m_documentRule(std::move(documentRule))
        , m_queryRule(std::move(queryRule))
    {
    }

    DocumentSnapshot document(const DocumentPath &path) override
    {
        DocumentSnapshot snapshot = readDocument(*m_d, path);
        if (const auto check = readCheck())
            check(snapshot);
        return snapshot;
    }
    QuerySnapshot documents(const Query &query) override
    {
        checkQuery(query);
        return readDocuments(*m_d, query);
    }

    FieldMap setDocument(const DocumentPath &path, const FieldMap &fields) override
    {
        checkDocumentPath(path);
        return m_d->commit(path, fields, check(path));
    }
    void deleteDocument(const DocumentPath &path) override
    {
        checkDocumentPath(path);
        m_d->remove(path, check(path));
    }
    std::optional<FieldMap> updateDocument(const DocumentPath &path, const Mutation &mutation) override
    {
        checkDocumentPath(path);
        return m_d->update(path, mutation, check(path));
    }
    QCoro::Task<> writeDocument(DocumentPath path, FieldMap fields) override
    {
        checkDocumentPath(path);
        WriteCheck rule = check(path);
        return LocalDatabase::Private::writePending(m_d, std::move(path), std::move(fields), std::move(rule));
    }

    Reactive::Publisher<QuerySnapshot> listen(const Query &query) override
    {
        try {
            checkQuery(query);
        } catch (const ServiceError &error) {
            return Reactive::failingLater<QuerySnapshot>(error); // an error ends a listener
        }
        return listenTo(m_d, query);
    }
    Reactive::Publisher<DocumentSnapshot> listen(const DocumentPath &path) override
    {
        return listenTo(m_d, path, readCheck());
    }

private:
    [[nodiscard]] CallerIdentity caller() const { return m_identity ? m_identity->currentIdentity() : CallerIdentity{}; }

    static ServiceError refusal(const QString &problem)
    {
        return ServiceError(u"Missing or insufficient permissions: %1"_s.arg(problem), domain, permissionDeniedCode);
    }

    void checkQuery(const Query &query) const
    {
        if (!m_queryRule)
            return;
        if (const QString problem = m_queryRule(caller(), query); !problem.isEmpty())
            throw refusal(problem);
    }

    // The reader is who is signed in when the read or the listener is made.
    [[nodiscard]] std::function<void(const DocumentSnapshot &)> readCheck() const
    {
        if (!m_documentRule)
            return {};
        return [rule = m_documentRule, caller = caller()](const DocumentSnapshot &snapshot) {
            if (const QString problem = rule(caller, snapshot.path, snapshot.data); !problem.isEmpty())
                throw refusal(problem);
        };
    }

    // The caller is who is signed in when the write is made, not when it commits.
    WriteCheck check(const DocumentPath &path) const
    {
        return [rule = m_rule, caller = caller(), path](const std::optional<FieldMap> &before,
                                                         const std::optional<FieldMap> &after) {
            if (const QString problem = rule(caller, path, before, after); !problem.isEmpty())
                throw refusal(problem);
        };
    }

    std::shared_ptr<LocalDatabase::Private> m_d;
    const IdentitySource *m_identity;
    LocalDatabase::WriteRule m_rule;
    LocalDatabase::DocumentReadRule m_documentRule;
    LocalDatabase::QueryReadRule m_queryRule;
};

} // namespace

Reactive::Publisher<QuerySnapshot> LocalDatabase::listen(const Query &query) { return listenTo(d, query); }

Reactive::Publisher<DocumentSnapshot> LocalDatabase::listen(const DocumentPath &path) { return listenTo(d, path); }

std::unique_ptr<Database> LocalDatabase::clientHandle(const IdentitySource *identity, WriteRule rule,
                                                      DocumentReadRule documentRule, QueryReadRule queryRule)
{
    return std::make_unique<ClientHandle>(d, identity, std::move(rule), std::move(documentRule), std::move(queryRule));
}

quint64 LocalDatabase::evaluationCount() const { return d->evaluations; }

int LocalDatabase::listenerCount() const { return int(d->listeners.size()); }

} // namespace Cloud
