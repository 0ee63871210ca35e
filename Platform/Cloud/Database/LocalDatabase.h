#pragma once

#include "Platform/Cloud/Auth/AuthClient.h"
#include "Platform/Cloud/Database/Database.h"

#include <QString>

#include <functional>
#include <memory>

namespace Cloud {

/// The database of the embedded local cloud, kept in one SQLite file ("database.sqlite") in WAL
/// mode. Every statement binds its values; documents are stored whole in their tagged form and
/// each top-level field is also kept in an index of (collection, field, typed value, document),
/// so a query costs in proportion to the documents that pass its first filter, not to the
/// collection. Committed writes survive a killed process; a power loss may undo the last ones
/// but never leaves a half-written document.
///
/// Several LocalDatabase objects, in this or other processes, may share one file; listeners see
/// the writes made through their own object.
///
/// Inside, by responsibility: the storage and index (DocumentStore.h), the query runner
/// (QueryRunner.h), and the write and listener engine (LocalDatabaseEngine.h, `Private`). Lock
/// order: the write lock, then the change queue's lock; the reader pool's lock is taken alone,
/// and no lock is held while a listener's callback runs. A mutation or transaction body runs
/// under the write lock, so it may not call the database.
class LocalDatabase final : public Database
{
public:
    /// Opens the database in `directory` (created if needed); listeners belong to the calling
    /// thread. @throws ServiceError when the file cannot be opened or set up.
    explicit LocalDatabase(const QString &directory);
    /// Waits for background commits of writeDocument to finish.
    ~LocalDatabase() override;
    LocalDatabase(const LocalDatabase &) = delete;
    LocalDatabase &operator=(const LocalDatabase &) = delete;

    /// The app's cloud folder: QStandardPaths::AppDataLocation + "/cloud".
    [[nodiscard]] static QString defaultDirectory();
    /// The SQLite file.
    [[nodiscard]] QString filePath() const;

    [[nodiscard]] DocumentSnapshot document(const DocumentPath &path) override;
    [[nodiscard]] QuerySnapshot documents(const Query &query) override;
    FieldMap setDocument(const DocumentPath &path, const FieldMap &fields) override;
    void deleteDocument(const DocumentPath &path) override;
    std::optional<FieldMap> updateDocument(const DocumentPath &path, const Mutation &mutation) override;
    QCoro::Task<> writeDocument(DocumentPath path, FieldMap fields) override;

    /// What one write transaction reads and writes: its reads see its own writes, and no other
    /// writer (of this or another process) comes in between.
    class Transaction
    {
    public:
        /// The document at `path`, as this transaction leaves it so far. @throws ServiceError
        [[nodiscard]] virtual DocumentSnapshot document(const DocumentPath &path) = 0;
        /// The documents `query` selects, as this transaction leaves them so far. @throws ServiceError
        [[nodiscard]] virtual QuerySnapshot documents(const Query &query) = 0;
        /// Replaces the whole document at `path`, as setDocument. @throws ServiceError
        virtual void setDocument(const DocumentPath &path, const FieldMap &fields) = 0;

    protected:
        ~Transaction() = default;
    };
    /// Runs `body` inside one write transaction and commits what it wrote, so a decision it makes
    /// from what it reads (a count under a quota) still holds when its writes land. `body` must
    /// use only the transaction (a call on the database fails with a ServiceError) and should be
    /// quick: every other writer waits. @throws ServiceError, or what `body` throws; nothing is
    /// written then.
    void runTransaction(const std::function<void(Transaction &)> &body);

    /// Replaces many whole documents in one transaction (all or none), e.g. to seed a catalogue.
    /// Server timestamps become the one commit time. @throws ServiceError; nothing is written then.
    void setDocuments(const QList<std::pair<DocumentPath, FieldMap>> &documents);
    [[nodiscard]] Reactive::Publisher<QuerySnapshot> listen(const Query &query) override;
    [[nodiscard]] Reactive::Publisher<DocumentSnapshot> listen(const DocumentPath &path) override;

    /// Decides whether a client may make one write: empty when it may, else why not. Gets who
    /// writes (as the identity source named them when the write was made), where, the stored
    /// document (absent when none) and what the write leaves (absent for a delete), server
    /// timestamps as the commit time.
    using WriteRule = std::function<QString(const CallerIdentity &caller, const DocumentPath &path,
                                            const std::optional<FieldMap> &before,
                                            const std::optional<FieldMap> &after)>;

    /// Decides whether a client may read one document: empty when it may, else why not. Gets who
    /// reads, where, and the stored fields (absent when none).
    using DocumentReadRule = std::function<QString(const CallerIdentity &caller, const DocumentPath &path,
                                                   const std::optional<FieldMap> &stored)>;
    /// Decides whether a client may run a query: empty when it may, else why not. Decided from
    /// the query alone, as the hosted database does: a query that could select a document the
    /// client may not read is refused whole.
    using QueryReadRule = std::function<QString(const CallerIdentity &caller, const Query &query)>;

    /// A handle on this database for a client whose writes and reads the hosted database checks
    /// on its side: every write through it passes `rule` inside its own transaction (writeDocument
    /// also before it is shown as pending); a refused write fails with a ServiceError
    /// (permissionDeniedCode) and writes nothing. A document read passes `documentRule` (a
    /// document listener on every snapshot: a refused one ends it with that error; updateDocument
    /// before its mutation sees the stored document, in its transaction: a refused one fails with
    /// that error and never calls the mutation); a query and a
    /// query listener pass `queryRule` first. Empty read rules allow every read. `identity` (may
    /// be null: nobody signed in) is asked on the calling thread. The handle must not outlive this
    /// database.
    [[nodiscard]] std::unique_ptr<Database> clientHandle(const IdentitySource *identity, WriteRule rule,
                                                         DocumentReadRule documentRule = {},
                                                         QueryReadRule queryRule = {});

    /// How many times a listener's result was computed since the database was opened (first
    /// snapshots included). Lets tests and benchmarks see that unrelated writes cost nothing.
    [[nodiscard]] quint64 evaluationCount() const;
    /// How many listeners are registered now.
    [[nodiscard]] int listenerCount() const;

    struct Private;

private:
    std::shared_ptr<Private> d;
};

} // namespace Cloud
