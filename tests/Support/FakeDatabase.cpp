/*
 * Wraps a LocalDatabase in a temporary folder. Each operation first passes through enter(), which
 * counts the call under the mutex and throws the next queued error for that operation. Listeners
 * are forwarded through wrapped(), which registers an ender in a shared list, so failListeners()
 * can end every live feed with an error. listen() turns a queued failure into a feed that fails
 * later instead of throwing.
 */
#include "tests/Support/FakeDatabase.h"

#include "Platform/Reactive/Operators.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace Cloud {

// Each ender captures only its subject's weak() handle.
struct FakeDatabase::Listeners
{
    // Ends a live listener with an error; one entry per listener made.
    std::vector<std::function<void(const ServiceError &)>> enders;
};

namespace {

// Handed to the subject through setSource(), which keeps the inner publisher and the subscription
// to it together.
template<typename T>
struct Forwarding
{
    explicit Forwarding(Reactive::Publisher<T> p)
        : inner(std::move(p))
    {}
    Reactive::Publisher<T> inner;
    Reactive::Cancellable subscription;
};

} // namespace

FakeDatabase::FakeDatabase()
    : m_listeners(std::make_shared<Listeners>())
{
    if (!m_folder.isValid())
        throw ServiceError(u"No temporary folder for the test database."_s, u"database"_s, 1);
    m_inner = std::make_unique<LocalDatabase>(m_folder.path());
}

FakeDatabase::~FakeDatabase() = default;

void FakeDatabase::failNext(Operation operation, const ServiceError &error, int times)
{
    QMutexLocker lock(&m_lock);
    // Each repetition queues one copy. failNext(op, e, 3) makes the next three calls of op throw
    // e, after any failures already queued.
    for (int i = 0; i < times; ++i)
        m_failures[int(operation)].append(error);
}

void FakeDatabase::failListeners(const ServiceError &error)
{
    // Swaps the list out first, so each listener is ended at most once, and listeners made
    // afterwards are not touched.
    auto enders = std::exchange(m_listeners->enders, {});
    for (const auto &end : enders)
        end(error);
}

int FakeDatabase::calls(Operation operation) const
{
    QMutexLocker lock(&m_lock);
    return m_calls.value(int(operation));
}

void FakeDatabase::enter(Operation operation)
{
    QMutexLocker lock(&m_lock);
    // Counted before the failure check, so failed calls show in calls().
    ++m_calls[int(operation)];
    auto &failures = m_failures[int(operation)];
    if (!failures.isEmpty()) {
        // The error is taken off the queue under the lock, so each armed failure is used by
        // exactly one call.
        const ServiceError error = failures.takeFirst();
        lock.unlock();
        throw error;
    }
}

template<typename T>
Reactive::Publisher<T> FakeDatabase::wrapped(Reactive::Publisher<T> inner)
{
    // Forwards like Reactive::map, with a handle for failListeners.
    Reactive::Subject<T> subject;
    const auto outer = subject.weak();
    auto forwarding = std::make_shared<Forwarding<T>>(inner);
    forwarding->subscription = inner.sink([outer](const T &value) { outer.send(value); },
                                          [outer](const Reactive::Completion &how) {
                                              // A set completion carries an error and fails the
                                              // outer feed; an empty one finishes it.
                                              if (how)
                                                  outer.fail(*how);
                                              else
                                                  outer.finish();
                                          });
    subject.setSource(forwarding);
    m_listeners->enders.push_back([outer](const ServiceError &error) { outer.fail(error); });
    return subject.publisher();
}

DocumentSnapshot FakeDatabase::document(const DocumentPath &path)
{
    enter(Operation::Read);
    return m_inner->document(path);
}

QuerySnapshot FakeDatabase::documents(const Query &query)
{
    enter(Operation::Query);
    return m_inner->documents(query);
}

FieldMap FakeDatabase::setDocument(const DocumentPath &path, const FieldMap &fields)
{
    enter(Operation::Write);
    return m_inner->setDocument(path, fields);
}

void FakeDatabase::deleteDocument(const DocumentPath &path)
{
    enter(Operation::Delete);
    m_inner->deleteDocument(path);
}

std::optional<FieldMap> FakeDatabase::updateDocument(const DocumentPath &path, const Mutation &mutation)
{
    enter(Operation::Update);
    return m_inner->updateDocument(path, mutation);
}

QCoro::Task<> FakeDatabase::writeDocument(DocumentPath path, FieldMap fields)
{
    enter(Operation::WriteAsync);
    return m_inner->writeDocument(std::move(path), std::move(fields));
}

Reactive::Publisher<QuerySnapshot> FakeDatabase::listen(const Query &query)
{
    try {
        enter(Operation::Listen);
    } catch (const ServiceError &error) {
        // The caller still gets a feed, and sees the error asynchronously rather than as an
        // exception.
        return Reactive::failingLater<QuerySnapshot>(error);
    }
    return wrapped(m_inner->listen(query));
}

Reactive::Publisher<DocumentSnapshot> FakeDatabase::listen(const DocumentPath &path)
{
    try {
        enter(Operation::Listen);
    } catch (const ServiceError &error) {
        return Reactive::failingLater<DocumentSnapshot>(error);
    }
    return wrapped(m_inner->listen(path));
}

} // namespace Cloud
