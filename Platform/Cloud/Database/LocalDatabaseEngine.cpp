/*
 * Runs the local database's write transactions on one writer connection, lends pooled reader
 * connections, and keeps listeners up to date. A write through writeTransaction queues its Changes
 * before it releases the writer. enqueue collects them and schedules one flush on the database's
 * thread. The flush works out each affected listener's new snapshot, either step by step from its
 * last result (applied) or by a fresh read with pending writes laid over it (evaluate), and sends
 * it if it differs. writeDocument goes through writePending: the write is shown as pending first,
 * committed on the pool after that flush, then replaced by the committed state. The listeners,
 * pending writes and commit queue are touched only on the database's thread.
 */
#include "Platform/Cloud/Database/LocalDatabaseEngine.h"

#include "Platform/Cloud/CloudLog.h"
#include "Platform/Cloud/Database/DocumentStore.h"
#include "Platform/Cloud/Database/QueryRunner.h"

#include <QCoroFuture>
#include <QtConcurrent>

#include <sqlite3.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Cloud {

using namespace detail;

namespace {

// The mutation of updateDocument runs with the write lock held; a database call from inside it
// would deadlock, so it is refused.
thread_local const void *t_insideMutation = nullptr;

// The source of a listener's stream: when the stream goes, its destructor removes the listener's
// entry. It holds the engine weakly, so a live stream never keeps a closed database alive.
struct Registration
{
    Registration(std::weak_ptr<LocalDatabase::Private> database, quint64 listener)
        : d(std::move(database))
        , id(listener)
    {}
    Registration(const Registration &) = delete;
    Registration &operator=(const Registration &) = delete;
    std::weak_ptr<LocalDatabase::Private> d;
    quint64 id = 0;
    ~Registration()
    {
        // The lock fails once the database is gone, and then there is nothing to remove. The entry
        // may already be gone, because flush erases a listener that failed; listenerTotal is
        // decremented only when this call erased the entry.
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

namespace detail {

// The marker is per thread, so a call from another thread is not refused; it waits for the write
// lock instead.
InsideMutation::InsideMutation(const void *owner) { t_insideMutation = owner; }

InsideMutation::~InsideMutation() { t_insideMutation = nullptr; }

void checkNotInsideMutation(const void *owner)
{
    // Compared with `owner`, so a mutation of one database may still use another LocalDatabase
    // object.
    if (t_insideMutation == owner)
        throw ServiceError(u"The database cannot be used from inside a document update."_s, domain, 4);
}

void checkDocumentPath(const DocumentPath &path)
{
    if (path.isEmpty())
        throw ServiceError(u"The document path is empty."_s, domain, 3);
}

} // namespace detail

// Takes the most recently returned connection under readersLock, then opens a new one only after
// the lock is released, so other readers are not held up while it opens. Reader's destructor
// returns the connection to the pool and keeps at most 8.
LocalDatabase::Private::Reader LocalDatabase::Private::reader()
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

// listenerTotal is atomic, so writer threads can read it without taking a lock; with no listeners
// the change is dropped.
void LocalDatabase::Private::enqueue(Change change)
{
    // Read after the commit: a listener made later reads the committed state anyway.
    if (listenerTotal == 0)
        return;
    QMutexLocker lock(&changesLock);
    changes.append(std::move(change));
    scheduleFlushLocked();
}

void LocalDatabase::Private::scheduleFlush()
{
    QMutexLocker lock(&changesLock);
    scheduleFlushLocked();
}

// flushScheduled merges schedules: any number of enqueues before the flush runs give one flush,
// and that flush takes the whole batch. The call is queued to `notifier`, so flush runs on the
// database's thread. The weak pointer turns a flush that arrives after destruction into nothing.
void LocalDatabase::Private::scheduleFlushLocked()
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

// A document listener is affected only by its own collection and id. A query listener is affected
// when the old version matched, so the document may leave the result, or when the new one matches,
// so it may enter. A change that matches neither is ignored.
bool LocalDatabase::Private::affects(const Change &change, const Listener &listener)
{
    if (!listener.query)
        return change.collection == listener.path.parent().toString() && change.id == listener.path.id();
    if (change.collection != listener.query->collection().toString())
        return false;
    return (change.before && listener.query->matches(*change.before))
        || (change.after && listener.query->matches(*change.after));
}

// pending is appended in write order, so searching from the back finds the newest write shown for
// this path.
DocumentSnapshot LocalDatabase::Private::evaluate(const DocumentPath &path)
{
    for (auto it = pending.crbegin(); it != pending.crend(); ++it) {
        if (it->path == path)
            return {path, it->shown};
    }
    auto r = reader();
    return {path, readStored(*r, path.parent().toString(), path.id())};
}

// Iterating in write order means a later pending write to the same id overwrites the earlier one
// in the overlay.
QuerySnapshot LocalDatabase::Private::evaluate(const Query &query)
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
    // With a limit, the query is rebuilt from its collection, so that the filters, ordering and a
    // larger limit can be set again.
    if (query.limitCount())
        wider = Query(query.collection());
    for (const auto &filter : query.filters())
        wider = wider.whereEqualTo(filter.field, filter.value);
    if (query.ordering())
        wider = wider.orderBy(query.ordering()->field, query.ordering()->direction);
    // Up to overlay.size() committed documents may be dropped below, so that many more are
    // fetched. Example: limit 10 with 2 pending gives 12; after dropping and adding, the result is
    // sorted and cut back to 10.
    if (query.limitCount())
        wider = wider.limit(*query.limitCount() + int(overlay.size()));
    QuerySnapshot snapshot = runQuery(*r, wider);
    // The committed versions of pending documents are dropped; a pending version comes back only
    // if it matches the query.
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

bool LocalDatabase::Private::hasPending(const CollectionPath &collection) const
{
    return std::any_of(pending.cbegin(), pending.cend(),
                       [&](const PendingWrite &w) { return w.path.parent() == collection; });
}

std::optional<QuerySnapshot> LocalDatabase::Private::applied(const Query &query, const QuerySnapshot &last,
                                                             const QList<const Change *> &changes) const
{
    // The last result may hold pending versions that the changes do not describe, so a full
    // evaluate is needed.
    if (hasPending(query.collection()))
        return std::nullopt;
    const auto limit = query.limitCount();
    const auto &ordering = query.ordering();
    // With a limit, a full result may have more documents behind it.
    bool complete = !limit || last.documents.size() < *limit;
    // Orders by the ordering field, with the UTF-8 id as the tie-break; descending reverses both.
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
    // Example: limit 2, last [a,b], so incomplete. A change makes c sort first: it is not found,
    // is inserted at the front to give [c,a,b], and is over the limit, so b is dropped, giving
    // [c,a]. If instead a left the result, the document behind the cut would be unknown, and the
    // code gives up.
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
        // `at` is the first document that the changed one sorts before; at the end of an
        // incomplete result, its place may lie among unseen documents.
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

void LocalDatabase::Private::flush()
{
    // flushScheduled is reset under the lock, so changes queued while callbacks run schedule
    // another flush rather than being lost.
    QList<Change> batch;
    {
        QMutexLocker lock(&changesLock);
        flushScheduled = false;
        batch = std::exchange(changes, {});
    }
    // The ids are copied because a callback may add or remove listeners; each id is looked up
    // again before use.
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
        // A listener not yet delivered is always evaluated, even without changes; that is how it
        // gets its first snapshot.
        if (listener.delivered && relevant.isEmpty())
            continue;
        ++evaluations;
        try {
            if (listener.query) {
                std::optional<QuerySnapshot> updated;
                if (listener.delivered)
                    updated = applied(*listener.query, listener.lastQuery, relevant);
                // applied is tried only once a snapshot was delivered; otherwise, or when applied
                // gives nothing, the result is read in full.
                QuerySnapshot snapshot = updated ? std::move(*updated) : evaluate(*listener.query);
                // An identical snapshot is not sent again, though evaluations was already counted.
                if (listener.delivered && snapshot == listener.lastQuery)
                    continue;
                listener.delivered = true;
                listener.lastQuery = snapshot;
                // The subject is copied first: send may run a callback that drops the stream, and
                // then Registration erases `listener`.
                const auto subject = listener.querySubject;
                subject.send(snapshot); // `listener` may be gone after this
            } else {
                // relevant is non-empty here because a delivered listener with no relevant changes
                // was skipped above. With nothing pending, the last change's new version is the
                // document's current state.
                DocumentSnapshot snapshot = listener.delivered && !hasPending(listener.path.parent())
                    ? DocumentSnapshot{listener.path, relevant.last()->after}
                    : evaluate(listener.path);
                // A refusal throws a ServiceError, which ends this listener in the catch below.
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
            // The callback may already have removed the entry. The subjects are copied before the
            // erase; only the one this listener uses fails its subscribers, as the other was never
            // set.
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
    // The writes in awaitingCommit were shown by the deliveries above, so a pending write is
    // always visible before its commit starts.
    startCommits();
}

// Writes shown as pending by this flush may now be committed, in the order they were made
// (the pool has one thread).
void LocalDatabase::Private::startCommits()
{
    // Each task records an error in the shared outcome instead of failing the promise; the
    // awaiting writePending reads it after the future finishes.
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

// The check comes first so that a nested call throws rather than blocking on writeLock, which this
// thread already holds. BEGIN IMMEDIATE takes SQLite's write lock at the start, so no other
// process writes between the body's reads and its writes. now() is taken once, so every server
// timestamp in one transaction gets the same commit time. ROLLBACK's result is ignored so that the
// original exception propagates.
LocalDatabase::Private::WriteResult LocalDatabase::Private::writeTransaction(const WriteBody &body)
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

// resolvedFields with `now` turns server timestamps into the commit time. Without a rule, the
// replaced document is read through readReplaced.
FieldMap LocalDatabase::Private::commit(const DocumentPath &path, const FieldMap &fields,
                                        const WriteCheck &check)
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

// Deleting a missing document returns an empty result: no rule runs and no change reaches
// listeners.
void LocalDatabase::Private::remove(const DocumentPath &path, const WriteCheck &check)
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

// The mutation runs under InsideMutation, so a database call from it throws. A mutation returning
// nothing writes nothing and yields an empty result. The rule sees the mutation's output with
// server timestamps already set to the commit time.
std::optional<FieldMap> LocalDatabase::Private::update(const DocumentPath &path, const Mutation &mutation,
                                                       const WriteCheck &check)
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

// Only the weak pointer is kept across co_await, so a pending write does not keep the database
// open. Listeners first see `shown`, with server timestamps as null. After the commit, this write
// is removed from pending and a second change moves listeners from `shown` to whatever evaluate
// now gives: the committed document or a newer pending write.
QCoro::Task<> LocalDatabase::Private::writePending(std::weak_ptr<Private> weak, DocumentPath path, FieldMap fields,
                                                   WriteCheck check)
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
            // `before` comes from evaluate, so it includes earlier pending writes and the change
            // describes what listeners currently show.
            before = d->evaluate(path).data;
        } catch (const ServiceError &) {
            if (check)
                throw;
            // A damaged document was never shown; the write replaces it.
        }
        // Checked again when committed; a write refused now is never shown.
        if (check)
            check(before, resolvedFields(fields, Timestamp::now()));
        // The sequence identifies this write, so finishing it removes only this entry even if the
        // same path is pending twice.
        const PendingWrite write{++d->nextPending, path, fields, shown, check};
        d->pending.append(write);
        auto promise = std::make_shared<QPromise<void>>();
        committed = promise->future();
        outcome = std::make_shared<CommitOutcome>();
        d->awaitingCommit.append({write, promise, outcome});
        d->enqueue(Change{path.parent().toString(), path.id(), std::move(before), shown});
        // enqueue drops the change when there are no listeners, so the flush is scheduled
        // separately.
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
    // A future cancelled with no recorded error means the commit task never ran to its end.
    if (!outcome->error && committed.isCanceled())
        throw ServiceError(u"The database was closed."_s, domain, 6);
    if (outcome->error)
        throw *outcome->error;
}

namespace {

// The strong Subject is local, and the entry keeps only a weak one, so the returned publisher and
// its subscriptions decide how long the stream lives. The listener starts undelivered, so the
// scheduled flush sends its first snapshot.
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

} // namespace

namespace detail {

Reactive::Publisher<QuerySnapshot> listenTo(const std::shared_ptr<LocalDatabase::Private> &d, const Query &query)
{
    // The listeners map belongs to the database's thread, hence the check.
    d->checkThread("listen");
    if (query.collection().isEmpty())
        throw ServiceError(u"The collection path is empty."_s, domain, 3);
    Listener listener;
    listener.query = query;
    return registerListener(d, std::move(listener), &Listener::querySubject);
}

Reactive::Publisher<DocumentSnapshot> listenTo(const std::shared_ptr<LocalDatabase::Private> &d, const DocumentPath &path,
                                               std::function<void(const DocumentSnapshot &)> readCheck)
{
    d->checkThread("listen");
    checkDocumentPath(path);
    Listener listener;
    listener.path = path;
    // flush runs this check on every snapshot before it is sent, the first included.
    listener.readCheck = std::move(readCheck);
    return registerListener(d, std::move(listener), &Listener::documentSubject);
}

} // namespace detail

} // namespace Cloud
