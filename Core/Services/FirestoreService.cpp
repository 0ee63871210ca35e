/*
 * Builds database queries for each feed and turns their snapshots into decoded, post-processed
 * records. Live list feeds map the database listener through a per-publisher SnapshotDecoder that
 * reuses unchanged records, then apply an `after` step: drop disabled and shuffle, sort by order
 * then drop disabled, or keep as returned. One-shot reads run query, decode and the same step
 * together on a QtConcurrent worker and are awaited back. Single-document feeds map each snapshot
 * to an optional record, and writes encode a field map and await the database's write.
 */
#include "Core/Services/FirestoreService.h"

#include "Platform/Console/PlainOutput.h"

#include "Core/Flavour/Flavour.h"
#include "Orbanix/Logger.h"
#include "Orbanix/Utilities.h"
#include "Platform/Reactive/Operators.h"

#include <QCoroFuture>
#include <QRandomGenerator>
#include <QtConcurrent>

#include <algorithm>

using namespace Qt::StringLiterals;
using Cloud::CollectionPath;
using Cloud::Query;

namespace {

// Top-level collection names; every query and document path below starts from one of them.
const QString themesCollection = u"themes"_s;
const QString collectionsCollection = u"collections"_s;
const QString generationsCollection = u"generations"_s;
const QString albumsCollection = u"albums"_s;

// A plain line on standard output, not through the logger.
void printDecodingFailure(const QString &documentId, const QString &description)
{
    printLine(documentId + u' ' + description);
}

template<typename Record>
QList<Record> decodeAll(const Cloud::QuerySnapshot &snapshot, const Cloud::DocumentDecoder &decoder)
{
    QList<Record> records;
    // Sized for every document, but failed ones are skipped, so the list can end shorter than the
    // snapshot.
    records.reserve(snapshot.documents.size());
    for (const auto &document : snapshot.documents) {
        // A document that fails is printed and skipped; the remaining documents still decode.
        try {
            records.append(decoder.decode<Record>(*document.data));
        } catch (const ServiceError &error) {
            printDecodingFailure(document.id(), error.description());
        }
    }
    return records;
}

template<typename Record>
std::optional<Record> decodeOne(const Cloud::DocumentSnapshot &snapshot, const Cloud::DocumentDecoder &decoder)
{
    try {
        // A missing document is thrown into the same catch as a decode failure, so both print and
        // yield nullopt.
        if (!snapshot.exists())
            throw ServiceError(u"The document does not exist."_s, u"decoding"_s);
        return decoder.decode<Record>(*snapshot.data);
    } catch (const ServiceError &error) {
        printDecodingFailure(snapshot.id(), error.description());
        return std::nullopt;
    }
}

template<typename Record>
QList<Record> enabledOnly(QList<Record> records)
{
    // removeIf keeps the relative order of the records left.
    records.removeIf([](const Record &r) { return r.disabled; });
    return records;
}

// Fisher–Yates: each position, from the first, swaps with a uniformly chosen one at or after it.
template<typename T>
QList<T> shuffled(QList<T> items)
{
    // The system generator is documented thread-safe, which matters because readAll runs this on
    // worker threads.
    auto *random = QRandomGenerator::system();
    // The loop stops before the last position, which could only swap with itself; empty and
    // one-item lists come back unchanged.
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        // bounded(n) gives 0 to n-1, so j runs from i to size-1; e.g. with 4 items and i = 1,
        // bounded(3) gives 0–2 and j is 1–3.
        const auto j = i + qsizetype(random->bounded(quint64(items.size() - i)));
        items.swapItemsAt(i, j);
    }
    return items;
}

// Disabled themes are removed first, so the shuffle only permutes the kept ones.
QList<Theme> themesAfterDecoding(QList<Theme> themes) { return shuffled(enabledOnly(std::move(themes))); }

QList<Collection> collectionsAfterDecoding(QList<Collection> collections)
{
    // The stable sort keeps the snapshot's order among equal "order" values; the filter afterwards
    // does not reorder.
    std::stable_sort(collections.begin(), collections.end(),
                     [](const Collection &a, const Collection &b) { return a.order < b.order; });
    return enabledOnly(std::move(collections));
}

template<typename Record>
QList<Record> asReturned(QList<Record> records)
{
    // Identity post-step for feeds that need none, written as a function so it fits the `after`
    // pointer.
    return records;
}

// Worker-thread body of the one-shot reads: read, then decode and post-process there too.
template<typename Record>
QList<Record> readAll(Cloud::Database *database, Query query, Cloud::DocumentDecoder decoder,
                      QList<Record> (*after)(QList<Record>))
{
    // The database arrives as a pointer because QtConcurrent::run copies its arguments; query and
    // decoder are copies owned by the task.
    return after(decodeAll<Record>(database->documents(query), decoder));
}

/// Decodes every snapshot of a live query in full, reusing the record of a document whose
/// fields are unchanged since the previous snapshot (failures are decoded, and printed, again).
template<typename Record>
class SnapshotDecoder
{
public:
    explicit SnapshotDecoder(Cloud::DocumentDecoder decoder)
        : m_decoder(std::move(decoder))
    {}

    QList<Record> decode(const Cloud::QuerySnapshot &snapshot)
    {
        // Built afresh each time, so documents missing from this snapshot fall out of the cache.
        QHash<QString, std::pair<Cloud::FieldMap, Record>> next;
        next.reserve(snapshot.documents.size());
        QList<Record> records;
        records.reserve(snapshot.documents.size());
        for (const auto &document : snapshot.documents) {
            const auto known = m_previous.constFind(document.id());
            // Reuse needs both a cached entry for the id and an equal field map; failed documents
            // are never cached, so they decode and print again.
            if (known != m_previous.cend() && known->first == *document.data) {
                records.append(known->second);
                next.insert(document.id(), *known);
                continue;
            }
            try {
                records.append(m_decoder.decode<Record>(*document.data));
                // Caches the fields with the record just appended, for comparison on the next
                // snapshot.
                next.insert(document.id(), {*document.data, records.last()});
            } catch (const ServiceError &error) {
                printDecodingFailure(document.id(), error.description());
            }
        }
        m_previous = std::move(next);
        return records;
    }

private:
    Cloud::DocumentDecoder m_decoder;
    QHash<QString, std::pair<Cloud::FieldMap, Record>> m_previous;
};

template<typename Record>
Reactive::Publisher<QList<Record>> listPublisher(Cloud::Database &database, const Query &query,
                                                 const Cloud::DocumentDecoder &decoder,
                                                 QList<Record> (*after)(QList<Record>))
{
    // Held by shared_ptr so every copy of the mapping lambda uses the same cache for this
    // publisher's snapshots.
    auto snapshots = std::make_shared<SnapshotDecoder<Record>>(decoder);
    return Reactive::map<QList<Record>>(database.listen(query), [snapshots, after](const Cloud::QuerySnapshot &s) {
        return after(snapshots->decode(s));
    });
}

template<typename Record>
Reactive::Publisher<std::optional<Record>> documentPublisher(Cloud::Database &database, const QString &collection,
                                                             const QString &id, const Cloud::DocumentDecoder &decoder)
{
    Cloud::DocumentPath path;
    try {
        // Building the path checks the id; a bad one becomes a publisher that fails later instead
        // of this call throwing.
        path = CollectionPath(collection).document(id);
    } catch (const ServiceError &error) {
        return Reactive::failingLater<std::optional<Record>>(error);
    }
    // Every snapshot, including one of a missing document, yields a value: the record or nullopt.
    return Reactive::map<std::optional<Record>>(database.listen(path), [decoder](const Cloud::DocumentSnapshot &s) {
        return decodeOne<Record>(s, decoder);
    });
}

// A user's documents in `collection`, newest first.
Query newestOfUser(const QString &collection, const QString &userId, int limit)
{
    // Filters on user_id, orders by created_at descending, then caps; generations pass 300 and
    // albums 100.
    return Query(CollectionPath(collection))
        .whereEqualTo(u"user_id"_s, userId)
        .orderBy(u"created_at"_s, Query::Direction::Descending)
        .limit(limit);
}

QString flavourAlbumClass() { return isQuovixFlavour() ? u"human"_s : u"animal"_s; }

} // namespace

// The decoder is made once here and copied into each feed and read.
FirestoreService::FirestoreService(Cloud::Database &firestore, Logger &logger)
    : m_firestore(firestore)
    , m_decoder(Orbanix::snakeCaseDecoder())
    , m_logger(logger)
{
}

QCoro::Task<> FirestoreService::addUserPushTokenDocument(UserPushTokenDocument document)
{
    // Without an id there is no document path, so the task ends without writing.
    if (!document.id)
        co_return;
    const Cloud::DocumentPath path({u"users"_s, document.userId, u"push_tokens"_s, *document.id});
    const Cloud::FieldMap fields = Orbanix::snakeCaseEncoder().encode(document);
    co_await m_firestore.writeDocument(path, fields);
}

Reactive::Publisher<QList<Theme>> FirestoreService::featuredThemesPublisher()
{
    // The limit of 100 applies before disabled themes are dropped, so a snapshot can give fewer
    // than 100.
    const auto query = Query(CollectionPath(themesCollection)).whereEqualTo(u"featured"_s, true).limit(100);
    return listPublisher<Theme>(m_firestore, query, m_decoder, &themesAfterDecoding);
}

QCoro::Task<QList<Theme>> FirestoreService::themes(QString inCollection)
{
    const auto query = Query(CollectionPath(themesCollection)).whereEqualTo(u"collection"_s, inCollection).limit(100);
    // m_firestore is passed by address into the worker task, so the service and database must
    // outlive the awaited read.
    co_return co_await QtConcurrent::run(&readAll<Theme>, &m_firestore, query, m_decoder, &themesAfterDecoding);
}

Reactive::Publisher<QList<Generation>> FirestoreService::generationsPublisher(QString userId)
{
    const auto query = newestOfUser(generationsCollection, userId, 300);
    return listPublisher<Generation>(m_firestore, query, m_decoder, &asReturned<Generation>);
}

QCoro::Task<QList<Generation>> FirestoreService::featuredGenerations(QString themeId)
{
    const auto query = Query(CollectionPath(generationsCollection))
                           .whereEqualTo(u"theme_id"_s, themeId)
                           .whereEqualTo(u"featured"_s, true)
                           .limit(10);
    co_return co_await QtConcurrent::run(&readAll<Generation>, &m_firestore, query, m_decoder,
                                         &asReturned<Generation>);
}

Reactive::Publisher<QList<Collection>> FirestoreService::collectionsPublisher()
{
    // Ordered before the limit, so the 20 lowest orders are taken, not the first 20 ids.
    const auto query = Query(CollectionPath(collectionsCollection)).orderBy(u"order"_s).limit(20);
    return listPublisher<Collection>(m_firestore, query, m_decoder, &collectionsAfterDecoding);
}

Reactive::Publisher<std::optional<Generation>> FirestoreService::generationPublisher(QString id)
{
    return documentPublisher<Generation>(m_firestore, generationsCollection, id, m_decoder);
}

Reactive::Publisher<QList<Album>> FirestoreService::albumsPublisher(QString userId)
{
    const auto query = newestOfUser(albumsCollection, userId, 100);
    return listPublisher<Album>(m_firestore, query, m_decoder, &asReturned<Album>);
}

Reactive::Publisher<std::optional<Album>> FirestoreService::albumPublisher(QString id)
{
    return documentPublisher<Album>(m_firestore, albumsCollection, id, m_decoder);
}

Cloud::FieldMap FirestoreService::albumDocument(const Album &album, const QString &modelFlavor)
{
    // Absent class and creation time are filled here: the running flavour's class and the current
    // timestamp; "image_urls" always starts empty.
    return {
        {u"class"_s, album.albumClass.value_or(flavourAlbumClass())},
        {u"id"_s, album.id},
        {u"created_at"_s, album.createdAt.value_or(Cloud::Timestamp::now())},
        {u"name"_s, album.name},
        {u"user_id"_s, album.userId},
        {u"status"_s, toString(album.status)},
        {u"model_flavor"_s, modelFlavor},
        {u"image_urls"_s, Cloud::ValueArray{}},
    };
}

QCoro::Task<> FirestoreService::saveAlbum(Album album, QString modelFlavor)
{
    // document() checks the id, so a bad one throws before any write is attempted.
    const auto path = CollectionPath(albumsCollection).document(album.id);
    co_await m_firestore.writeDocument(path, albumDocument(album, modelFlavor));
}
