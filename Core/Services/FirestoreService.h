#pragma once

#include "Core/Models/Album.h"
#include "Core/Models/Collection.h"
#include "Core/Models/Generation.h"
#include "Core/Models/Theme.h"
#include "Core/Models/UserPushTokenDocument.h"
#include "Platform/Cloud/Database/Database.h"
#include "Platform/Cloud/DocumentCoder.h"
#include "Platform/Reactive/Publisher.h"

#include <QCoroTask>
#include <QList>

#include <optional>

class Logger;

/// The app's gateway to the cloud document database: the live feeds and one-shot reads of
/// themes, collections, generations and albums, and the writes of the album document and the
/// push-token record.
///
/// Reading rules: documents are decoded with snake_case keys mapped to the records' keys; a
/// document that fails to decode is printed to standard output as "<document id> <error>" and
/// left out of a list (a single-document feed emits an absent record instead). Live publishers
/// deliver on the GUI thread; subscribe in the turn in which one is made. A listener error ends
/// the publisher with that error; nothing is logged here.
///
/// Every operation is virtual so tests can substitute a fake.
class FirestoreService
{
public:
    /// `firestore` and `logger` must outlive the service. Call the operations on the database's
    /// thread (the GUI thread).
    FirestoreService(Cloud::Database &firestore, Logger &logger);
    virtual ~FirestoreService() = default;

    /// The database client.
    [[nodiscard]] Cloud::Database &firestore() const { return m_firestore; }
    /// The decoder of every read: snake_case document keys to the records' camelCase keys.
    [[nodiscard]] const Cloud::DocumentDecoder &decoder() const { return m_decoder; }
    /// The shared logger; no operation of the service logs through it.
    [[nodiscard]] Logger &logger() const { return m_logger; }

    /// Writes `document` (whole) at "users/<userId>/push_tokens/<id>" through the snake_case
    /// encoder, without the id; an absent `createdAt` becomes the commit time. A record without an
    /// id writes nothing and succeeds. @throws ServiceError (a bad id, or the database's failure).
    virtual QCoro::Task<> addUserPushTokenDocument(UserPushTokenDocument document);

    /// Featured themes ("themes" where "featured" is true, at most 100), the disabled ones
    /// dropped and the rest shuffled afresh for every snapshot.
    [[nodiscard]] virtual Reactive::Publisher<QList<Theme>> featuredThemesPublisher();
    /// One read of the themes of a collection (at most 100), disabled ones dropped, shuffled.
    /// Runs on a worker thread. An id that no theme carries gives an empty list.
    /// @throws ServiceError when the database cannot read.
    virtual QCoro::Task<QList<Theme>> themes(QString inCollection);
    /// The user's generations, newest first (by "created_at"), at most 300.
    [[nodiscard]] virtual Reactive::Publisher<QList<Generation>> generationsPublisher(QString userId);
    /// One read of a theme's featured generations (at most 10), by document id.
    /// Runs on a worker thread. @throws ServiceError when the database cannot read.
    virtual QCoro::Task<QList<Generation>> featuredGenerations(QString themeId);
    /// The 20 collections with the lowest "order" (ties by document id), sorted stably by
    /// order, the disabled ones dropped.
    [[nodiscard]] virtual Reactive::Publisher<QList<Collection>> collectionsPublisher();
    /// The generation `id`; absent while the document is missing or does not decode. A bad id
    /// ends the publisher with a ServiceError.
    [[nodiscard]] virtual Reactive::Publisher<std::optional<Generation>> generationPublisher(QString id);
    /// The user's albums, newest first (by "created_at"), at most 100; the app's own new album
    /// shows at once, before its write is committed.
    [[nodiscard]] virtual Reactive::Publisher<QList<Album>> albumsPublisher(QString userId);
    /// The album `id`; absent while the document is missing or does not decode.
    [[nodiscard]] virtual Reactive::Publisher<std::optional<Album>> albumPublisher(QString id);
    /// Writes the album document "albums/<id>" (whole): "class" (the album's class, else the
    /// running flavour's: "animal" for Brivel, "human" otherwise), "id", "created_at" (the album's,
    /// else the device's current time), "name", "user_id", "status", "model_flavor" (as given)
    /// and an empty "image_urls". @throws ServiceError (a bad id, or the database's failure).
    virtual QCoro::Task<> saveAlbum(Album album, QString modelFlavor);

    /// The album document that saveAlbum writes.
    [[nodiscard]] static Cloud::FieldMap albumDocument(const Album &album, const QString &modelFlavor);

private:
    Cloud::Database &m_firestore;
    Cloud::DocumentDecoder m_decoder;
    Logger &m_logger;
};
