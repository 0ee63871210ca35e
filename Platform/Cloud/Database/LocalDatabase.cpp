/*
 * Opens the SQLite file under the given directory and brings its store up to date in one immediate
 * write transaction, then serves reads on reader connections and writes through the shared
 * Private's commit, remove, update, writePending and writeTransaction. runTransaction and
 * setDocuments record a Change per written document (collection, id, fields before, fields stored)
 * in the WriteResult. ClientHandle shares the same Private and puts a caller's write rule,
 * document read rule and query read rule in front of the same calls. The caller is taken from the
 * identity source when each call is made, not when it commits.
 */
#include "Platform/Cloud/Database/LocalDatabase.h"

#include "Platform/Cloud/Database/DocumentStore.h"
#include "Platform/Cloud/Database/LocalDatabaseEngine.h"
#include "Platform/Cloud/Database/QueryRunner.h"
#include "Platform/Errors/ServiceError.h"
#include "Platform/Reactive/Operators.h"

#include <QDir>
#include <QStandardPaths>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

// The public face of the local database: its reads, writes and listeners over the engine
// (LocalDatabaseEngine), and the client handle whose writes and reads pass the access rules.

namespace Cloud {

using namespace detail;

LocalDatabase::LocalDatabase(const QString &directory)
    : d(std::make_shared<Private>())
{
    // mkpath also succeeds when the folder already exists; only a failure to create it gives error
    // code 1.
    if (!QDir().mkpath(directory))
        throw ServiceError(u"The database folder could not be created."_s, domain, 1);
    d->file = QDir(directory).filePath(u"database.sqlite"_s);
    d->thread = QThread::currentThread();
    d->notifier = std::make_unique<QObject>();
    d->pool.setMaxThreadCount(1);
    d->writer = std::make_unique<SqliteConnection>(d->file, false);
    // IMMEDIATE takes the write lock before openStore reads the schema, so its check and any
    // rebuild of the index run with no other writer in between.
    d->writer->exec("BEGIN IMMEDIATE");
    try {
        openStore(*d->writer);
        d->writer->exec("COMMIT");
    } catch (...) {
        // Called directly and its result ignored, so a failing rollback cannot replace the
        // exception that is rethrown below.
        sqlite3_exec(d->writer->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

LocalDatabase::~LocalDatabase()
{
    // Blocks until every task started on the pool has finished.
    d->pool.waitForDone();
}

QString LocalDatabase::defaultDirectory()
{
    // Only builds the path; the constructor's mkpath creates the folder.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/cloud"_s;
}

QString LocalDatabase::filePath() const { return d->file; }

namespace {

DocumentSnapshot readDocument(LocalDatabase::Private &d, const DocumentPath &path)
{
    // Refuses a call made from inside a runTransaction body on this database, where the writer's
    // lock is already held.
    checkNotInsideMutation(&d);
    checkDocumentPath(path);
    auto r = d.reader();
    // The collection column holds the parent path joined by "/", e.g. "users/u1/push_tokens" for
    // "users/u1/push_tokens/t1"; readStored throws when the stored bytes cannot be read.
    return {path, readStored(*r, path.parent().toString(), path.id())};
}

QuerySnapshot readDocuments(LocalDatabase::Private &d, const Query &query)
{
    checkNotInsideMutation(&d);
    // Error code 3 for a query with no collection, the same code WriteTransaction::documents uses.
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
    // The empty write check means no rule is applied.
    return d->commit(path, fields, {});
}

void LocalDatabase::setDocuments(const QList<std::pair<DocumentPath, FieldMap>> &documents)
{
    // Every path and field map is checked before the transaction starts, so one bad entry refuses
    // the whole batch with nothing written.
    for (const auto &[path, fields] : documents) {
        checkDocumentPath(path);
        checkFields(fields);
    }
    d->writeTransaction([&](SqliteConnection &c, Timestamp now) {
        Private::WriteResult result;
        for (const auto &[path, fields] : documents) {
            const QString collection = path.parent().toString();
            // readReplaced rather than readStored: a document whose bytes are damaged is replaced
            // and reported with no previous fields instead of failing the batch.
            auto before = readReplaced(c, collection, path.id()).fields;
            // Every server timestamp in the batch becomes the same `now`; when a path appears
            // twice, the second entry's before is the first entry's stored fields.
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
    // Reads go through the same connection as the writes, so they see this transaction's earlier
    // writes.
    WriteTransaction(SqliteConnection &c, Timestamp now)
        : m_c(c)
        , m_now(now)
    {}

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
    // Identifies this database to InsideMutation, so that checkNotInsideMutation can refuse reads
    // on it from within `body`.
    const void *owner = d.get();
    d->writeTransaction([&](SqliteConnection &c, Timestamp now) {
        WriteTransaction transaction(c, now);
        {
            // The write lock is held: a call on the database from `body` would wait for itself.
            const InsideMutation inside(owner);
            body(transaction);
        }
        // The first member is left empty; only the collected changes are passed on for listeners.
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
        // The rule sees the snapshot after the read, absent data included, and throws a refusal so
        // that nothing is returned.
        if (const auto check = readCheck())
            check(snapshot);
        return snapshot;
    }
    QuerySnapshot documents(const Query &query) override
    {
        // The query rule runs before any row is read.
        checkQuery(query);
        return readDocuments(*m_d, query);
    }

    FieldMap setDocument(const DocumentPath &path, const FieldMap &fields) override
    {
        checkDocumentPath(path);
        // check(path) captures the caller now, before commit takes the write lock.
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
        const auto readable = readCheck();
        if (!readable)
            return m_d->update(path, mutation, check(path));
        // The mutation reads the stored document: it sees only what the caller may read, checked
        // in the same transaction, whatever it then returns.
        return m_d->update(
            path,
            [&](const std::optional<FieldMap> &current) {
                readable(DocumentSnapshot{path, current});
                return mutation(current);
            },
            check(path));
    }
    QCoro::Task<> writeDocument(DocumentPath path, FieldMap fields) override
    {
        checkDocumentPath(path);
        WriteCheck rule = check(path);
        // The rule is made before the write is queued, so it keeps the identity of the caller at
        // this moment.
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
    // With no identity source, every rule sees a default CallerIdentity.
    [[nodiscard]] CallerIdentity caller() const { return m_identity ? m_identity->currentIdentity() : CallerIdentity{}; }

    static ServiceError refusal(const QString &problem)
    {
        // Every refusal carries permissionDeniedCode, whatever text the rule returned.
        return ServiceError(u"Missing or insufficient permissions: %1"_s.arg(problem), domain, permissionDeniedCode);
    }

    void checkQuery(const Query &query) const
    {
        // Without a query rule every query is allowed; an empty problem text also means allowed.
        if (!m_queryRule)
            return;
        if (const QString problem = m_queryRule(caller(), query); !problem.isEmpty())
            throw refusal(problem);
    }

    // The reader is who is signed in when the read or the listener is made.
    [[nodiscard]] std::function<void(const DocumentSnapshot &)> readCheck() const
    {
        // An empty function means no document rule; callers test it before calling (see document
        // and updateDocument).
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
        // The rule and the path are copied into the closure, so the check stays usable after this
        // handle's call has returned.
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
    // The handle holds its own reference to the shared Private.
    return std::make_unique<ClientHandle>(d, identity, std::move(rule), std::move(documentRule), std::move(queryRule));
}

quint64 LocalDatabase::evaluationCount() const { return d->evaluations; }

int LocalDatabase::listenerCount() const { return int(d->listeners.size()); }

} // namespace Cloud
