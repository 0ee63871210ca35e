#pragma once

#include "Platform/Cloud/Database/DocumentPath.h"
#include "Platform/Cloud/Database/Query.h"
#include "Platform/Cloud/Value.h"
#include "Platform/Reactive/Publisher.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <optional>

namespace Cloud {

/// One document as read: where it is, and its fields when it exists.
struct DocumentSnapshot
{
    DocumentPath path;
    /// The stored fields; absent when no document is stored at `path`.
    std::optional<FieldMap> data;

    [[nodiscard]] QString id() const { return path.id(); }
    [[nodiscard]] bool exists() const { return data.has_value(); }
    friend bool operator==(const DocumentSnapshot &, const DocumentSnapshot &) = default;
};

/// The whole result of a query, in query order. Every document in it exists.
struct QuerySnapshot
{
    QList<DocumentSnapshot> documents;
    friend bool operator==(const QuerySnapshot &, const QuerySnapshot &) = default;
};

/// ServiceError::code (domain "database") of a write that the database's access rules refuse.
inline constexpr int permissionDeniedCode = 7;

/// The document database of the local cloud: documents in collections and sub-collections,
/// typed values kept exactly, whole-document writes, queries and live listeners.
///
/// Threads: reads and writes block and may be called from any thread; listeners are made on,
/// and deliver on, the database's own thread (the GUI thread). A write from any thread reaches
/// the listeners. Every failure is a ServiceError (domain "database"); a bad path never reaches
/// another document because paths are checked when they are made (DocumentPath, CollectionPath).
/// Written values are checked before any other work (checkFields): arrays and maps nest at most
/// maxValueDepth levels and texts are valid UTF-16, so what is stored reads back exactly. A stored
/// document that cannot be read (damaged bytes, too deep) fails a read of that document and is
/// left out of query results with a console line.
///
/// Server timestamps: a ServerTimestamp value anywhere in written fields is stored as the
/// commit time of the write. Until the write is committed, a listener that shows the pending
/// write (see writeDocument) reads it as null.
class Database
{
public:
    /// Computes a document's new fields from its current ones (absent when none is stored).
    /// Returning absent leaves the document as it is.
    using Mutation = std::function<std::optional<FieldMap>(const std::optional<FieldMap> &current)>;

    virtual ~Database() = default;

    /// The document at `path`; a snapshot without data when none is stored.
    /// @throws ServiceError
    [[nodiscard]] virtual DocumentSnapshot document(const DocumentPath &path) = 0;
    /// The documents that `query` selects, in its order.
    /// @throws ServiceError
    [[nodiscard]] virtual QuerySnapshot documents(const Query &query) = 0;

    /// Replaces the whole document at `path` with `fields` (no merging), creating it if needed.
    /// Returns the fields as stored, server timestamps replaced by the commit time.
    /// @throws ServiceError; nothing is written then.
    virtual FieldMap setDocument(const DocumentPath &path, const FieldMap &fields) = 0;
    /// Removes the document at `path`; removing a missing document is no error. Sub-collections
    /// under it stay.
    /// @throws ServiceError
    virtual void deleteDocument(const DocumentPath &path) = 0;
    /// Atomically reads the document at `path`, computes its new fields with `mutation` and
    /// writes them, with no other writer (of this or another process) in between. `mutation`
    /// runs on the calling thread while the write lock is held: it must not call the database
    /// (doing so fails with a ServiceError) and should be quick. Server timestamps in its result
    /// become the commit time.
    /// Returns the stored fields, or absent when `mutation` left the document as it was.
    /// @throws ServiceError, or what `mutation` throws; nothing is written then.
    virtual std::optional<FieldMap> updateDocument(const DocumentPath &path, const Mutation &mutation) = 0;

    /// Like setDocument, without blocking the database's thread. Call it on that thread; the
    /// task resumes there. Listeners first see the pending write (server timestamps as null),
    /// then the committed document (server timestamps as the commit time).
    /// @throws ServiceError when the write fails; the pending write is withdrawn then.
    virtual QCoro::Task<> writeDocument(DocumentPath path, FieldMap fields) = 0;

    /// A live listener on `query`. Call it on the database's thread. The first snapshot comes
    /// asynchronously on that thread (so a subscriber attached in the same turn sees it); after
    /// that one whole snapshot each time the result changes, the app's own writes included.
    /// An error ends the publisher with that error. Cancelling the last subscription (or
    /// dropping an unsubscribed publisher) removes the listener; nothing is delivered after
    /// that, not even a snapshot already on its way.
    /// @throws ServiceError when called on another thread.
    [[nodiscard]] virtual Reactive::Publisher<QuerySnapshot> listen(const Query &query) = 0;
    /// A live listener on one document, with the rules of listen(Query). A snapshot without
    /// data means that no document is stored there (yet, or any more).
    [[nodiscard]] virtual Reactive::Publisher<DocumentSnapshot> listen(const DocumentPath &path) = 0;
};

} // namespace Cloud
