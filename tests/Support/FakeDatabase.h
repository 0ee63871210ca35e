#pragma once

#include "Platform/Cloud/Database/LocalDatabase.h"

#include <QHash>
#include <QMutex>
#include <QTemporaryDir>

#include <memory>

namespace Cloud {

/// A database for tests: a real LocalDatabase in a temporary folder, with failures that a test
/// can inject and a count of calls. Thread-safe like the real one.
class FakeDatabase final : public Database
{
public:
    enum class Operation {
        Read,
        Query,
        Write,
        Delete,
        Update,
        WriteAsync,
        Listen
    };

    /// A database in a fresh temporary folder, removed with the object.
    FakeDatabase();
    ~FakeDatabase() override;

    /// The next `times` calls of `operation` fail with `error` and do nothing. A listener made
    /// while its failure is armed ends with the error asynchronously, before any snapshot.
    void failNext(Operation operation, const ServiceError &error, int times = 1);
    /// Ends every live listener with `error`, as a refused or broken listener would.
    void failListeners(const ServiceError &error);
    /// How many times `operation` was called (failed calls included).
    [[nodiscard]] int calls(Operation operation) const;
    /// The real database underneath; use it to seed or inspect documents without counting.
    [[nodiscard]] LocalDatabase &inner() { return *m_inner; }

    [[nodiscard]] DocumentSnapshot document(const DocumentPath &path) override;
    [[nodiscard]] QuerySnapshot documents(const Query &query) override;
    FieldMap setDocument(const DocumentPath &path, const FieldMap &fields) override;
    void deleteDocument(const DocumentPath &path) override;
    std::optional<FieldMap> updateDocument(const DocumentPath &path, const Mutation &mutation) override;
    QCoro::Task<> writeDocument(DocumentPath path, FieldMap fields) override;
    [[nodiscard]] Reactive::Publisher<QuerySnapshot> listen(const Query &query) override;
    [[nodiscard]] Reactive::Publisher<DocumentSnapshot> listen(const DocumentPath &path) override;

private:
    void enter(Operation operation);
    template<typename T>
    Reactive::Publisher<T> wrapped(Reactive::Publisher<T> inner);

    QTemporaryDir m_folder;
    std::unique_ptr<LocalDatabase> m_inner;
    mutable QMutex m_lock;
    QHash<int, int> m_calls;
    QHash<int, QList<ServiceError>> m_failures;
    struct Listeners;
    std::shared_ptr<Listeners> m_listeners;
};

} // namespace Cloud
