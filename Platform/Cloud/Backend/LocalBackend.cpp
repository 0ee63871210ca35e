/*
 * Plays the server side of the local cloud. It registers the TrainAlbum and
 * GenerateImagesFromAlbum callables and the storage rules, seeds the configuration template and
 * catalogue at start, and ends jobs after a delay. Each database and storage step runs as a free
 * function on m_worker, a pool of one thread, so checks and writes never interleave; the
 * coroutines on this object's thread await those futures and use a QPointer to notice the back end
 * going away meanwhile. A job goes from a call that marks it pending, through a timer, to an end
 * function that records the result, then to pushes and the jobEnded signal. Uploaded album photos
 * are checked on the same worker before they are stored and listed in their album when
 * objectFinalized arrives.
 */
#include "Platform/Cloud/Backend/LocalBackend.h"

#include "Platform/Cloud/Backend/AccessRules.h"
#include "Platform/Cloud/Backend/Catalogue.h"
#include "Platform/Cloud/CloudLog.h"
#include "Platform/Cloud/Database/LocalDatabase.h"
#include "Platform/Cloud/RemoteConfig/LocalRemoteConfigClient.h"
#include "Platform/Cloud/Storage/LocalStorageClient.h"
#include "Platform/Files/OwnFile.h"
#include "Platform/Files/OwnFolder.h"
#include "Platform/Photos/PhotoDecoder.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace Cloud {

namespace {

using Code = FunctionsErrorCode;

// Most bytes read back from storage for one photo when a generation decodes it: 32 MiB.
constexpr qint64 maxPhotoBytes = 32 * 1024 * 1024;
/// Most photos an album holds: what the app lets a user pick.
constexpr qsizetype maxAlbumPhotos = 8;
/// Side of a generated image, in pixels.
constexpr int outputSide = 1024;
// 604800 seconds; the weekly quotas count jobs whose time falls within this window before now.
constexpr qint64 secondsPerWeek = 7 * 24 * 3600;

const QString trainingKind = u"training"_s;
const QString generationKind = u"generation"_s;

// Zero weekly limits refuse every job, since the count starts at 0 and 0 >= 0 holds.
struct Limits
{
    qint64 trainingPerWeek = 0;
    qint64 generationPerWeek = 0;
    qint64 minimumImages = 1;
};

/// How a job ended: whom to tell and what.
struct JobEnd
{
    QString userId;
    QString status;
    QString category;
    // The ids of the user's "push_tokens" documents, read after the job's end is written.
    QStringList tokens;
    QVariantMap data;
    QString themeName;
};

struct PendingJobs
{
    // Ids found at start in a state a job would have left them in; each is scheduled again.
    QStringList albums;
    QStringList generations;
};

// A missing or non-text value reads as empty, which never matches a non-empty id or a status.
QString text(const FieldMap &fields, const QString &key)
{
    const Value v = fields.value(key);
    return v.isString() ? v.toString() : QString();
}

QString requireCaller(const CallContext &context)
{
    // An absent uid and an empty one are both refused as unauthenticated.
    if (!context.caller.uid || context.caller.uid->isEmpty())
        throw functionsError(Code::Unauthenticated, u"The request has no signed-in user."_s);
    return *context.caller.uid;
}

QString requireText(const Value &data, const QString &key)
{
    // A payload that is not a map reads every key as missing, so it fails with InvalidArgument.
    const Value v = data.isMap() ? data.toMap().value(key) : Value();
    if (!v.isString() || v.toString().isEmpty())
        throw functionsError(Code::InvalidArgument, u"\"%1\" must be a non-empty text."_s.arg(key));
    return v.toString();
}

/// A payload id that names one document: a non-empty text that is a valid document id.
QString requireId(const Value &data, const QString &key)
{
    const QString id = requireText(data, key);
    try {
        checkSegment(id, u"id"_s);
    } catch (const ServiceError &error) {
        // checkSegment's error is rewrapped, so the caller sees a functions error naming the key.
        throw functionsError(Code::InvalidArgument, u"\"%1\" is not a valid id: %2"_s.arg(key, error.description()));
    }
    return id;
}

/// `field`, a time only the back end writes, lies in the last week; a record without it counts as
/// written now.
bool inLastWeek(const FieldMap &fields, const QString &field)
{
    const Value time = fields.value(field);
    // A time not yet filled in still counts, so a job just started is within the quota's week.
    if (!time.isTimestamp())
        return true;
    // E.g. a job started 6 days ago meets seconds >= now - 604800 and counts; one started 8 days
    // ago does not.
    return time.toTimestamp().seconds >= Timestamp::now().seconds - secondsPerWeek;
}

QString makeDocumentId()
{
    // 20 characters from the same 62 letters and digits as user ids.
    static constexpr char16_t alphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    for (int i = 0; i < 20; ++i)
        id += QChar(alphabet[QRandomGenerator::system()->bounded(62)]);
    return id;
}

Limits readLimits(const QString &templatePath, const QJsonObject &seed)
{
    // The seed answers when the template on disk cannot be read.
    QJsonObject values = seed;
    try {
        values = FileRemoteConfigTemplate::readTemplate(templatePath);
    } catch (const ServiceError &error) {
        qCWarning(lcBackend).noquote() << "quotas from the seed template:" << error.description();
    }
    const auto entries = configurationEntries(values);
    const auto integer = [&](const QString &key) {
        return RemoteConfigValue(entries.value(key), RemoteConfigSource::Remote).integerValue();
    };
    // "album_minimum_images" is raised to at least 1, so a configured 0 or below still asks for
    // one photo.
    return {integer(u"request_training_per_week"_s), integer(u"request_generation_per_week"_s),
            std::max<qint64>(1, integer(u"album_minimum_images"_s))};
}

void seedTemplate(QString path, QJsonObject seed)
{
    // What the operator cannot have meant as the template (a FIFO, a link, a huge file) is set
    // aside, and the seed takes its place as on a first start.
    const OwnFile file(path, FileRemoteConfigTemplate::maximumBytes);
    // A file OwnFile refuses is moved aside and replaced by the seed; an acceptable existing file
    // is kept as the operator wrote it.
    if (const QString why = file.refusal(); !why.isEmpty())
        file.setAside(why);
    else if (QFileInfo::exists(path))
        return;
    QString error;
    // A failed write is only logged; reading the template later reports its own error.
    if (!file.write(QJsonDocument(seed).toJson(), &error))
        qCWarning(lcBackend).noquote() << "the configuration template could not be written:" << error;
}

QStringList pushTokens(Database &db, const QString &userId)
{
    QStringList tokens;
    // Each token is the id of a document under "users/<uid>/push_tokens".
    for (const DocumentSnapshot &doc : db.documents(Query(CollectionPath({u"users"_s, userId, u"push_tokens"_s}))).documents)
        tokens.append(doc.id());
    return tokens;
}

/// The storage paths of an album's photos that this store holds, in album order.
QStringList storedPhotos(const FieldMap &album, const LocalStorageClient &storage)
{
    QStringList paths;
    const Value urls = album.value(u"image_urls"_s);
    if (!urls.isArray())
        return paths;
    // URLs that are not text, do not map into this store or whose file is gone are skipped, so the
    // result can be shorter than "image_urls".
    for (const Value &url : urls.toArray()) {
        if (!url.isString())
            continue;
        if (const auto path = storage.objectPath(QUrl(url.toString(), QUrl::StrictMode));
            path && QFile::exists(storage.filePath(*path)))
            paths.append(*path);
    }
    return paths;
}

PendingJobs startUp(Database *db, const LocalStorageClient *storage, bool seedCatalogue, PortraitSubject subject)
{
    // A catalogue failure is logged and does not stop pending jobs from being collected.
    try {
        if (seedCatalogue)
            Catalogue::seedIfNeeded(*db, *storage, subject);
    } catch (const ServiceError &error) {
        qCWarning(lcBackend).noquote() << "the catalogue could not be written:" << error.description();
    }
    PendingJobs jobs;
    // Each list on its own, and each job later read and ended on its own: a damaged document is
    // left out (the database says so on the console) and never holds up the others.
    const auto collect = [db](const QString &collection, const QString &status, QStringList *ids) {
        try {
            for (const auto &doc : db->documents(Query(collection).whereEqualTo(u"status"_s, status)).documents)
                ids->append(doc.id());
        } catch (const ServiceError &error) {
            qCWarning(lcBackend).noquote() << collection << "still" << status << "could not be listed:" << error.description();
        }
    };
    collect(u"albums"_s, u"pending"_s, &jobs.albums);
    // A generation still "new" was cut off between its two first writes: take it up as well.
    collect(u"generations"_s, u"new"_s, &jobs.generations);
    collect(u"generations"_s, u"pending"_s, &jobs.generations);
    return jobs;
}

/// Whether `segments` name a photo of an album: "users/<uid>/albums/<album>/images/<name>".
bool isAlbumPhoto(const QStringList &segments)
{
    // "users/u1/albums/a1/images/p.jpeg" has six segments and matches; "users/u1/albums/a1/p.jpeg"
    // does not.
    return segments.size() == 6 && segments.at(0) == u"users" && segments.at(2) == u"albums"
        && segments.at(4) == u"images";
}

ValueArray photoUrls(const FieldMap &album)
{
    const Value urls = album.value(u"image_urls"_s);
    return urls.isArray() ? urls.toArray() : ValueArray{};
}

[[noreturn]] void refuse(StorageErrorCode code, const QString &why)
{
    throw ServiceError(why, u"storage"_s, int(code));
}

/// Refuses a client's file in an album's folder ("users/<uid>/albums/<album>/...") before it is
/// stored unless it is a photo of an album of the caller's that has room for it: a photo the album
/// lists already may be stored again. The caller is who the put says, never the path alone.
void checkAlbumPhoto(Database *db, const LocalStorageClient *storage, CallerIdentity caller, QStringList segments)
{
    // Files outside any album folder pass this check; only the storage write rule applies to them.
    if (segments.size() < 4 || segments.at(0) != u"users" || segments.at(2) != u"albums")
        return;
    if (!isAlbumPhoto(segments))
        refuse(StorageErrorCode::Unauthorized, u"Only an album's photos are stored in its folder."_s);
    const QString owner = caller.uid.value_or(QString());
    const DocumentSnapshot album = db->document(DocumentPath({u"albums"_s, segments.at(3)}));
    // The caller must be present, equal the uid in the path and equal the album's stored
    // "user_id"; one mismatch refuses.
    if (owner.isEmpty() || owner != segments.at(1) || !album.exists() || text(*album.data, u"user_id"_s) != owner)
        refuse(StorageErrorCode::Unauthorized, u"The photo's album does not exist or belongs to another user."_s);
    const ValueArray urls = photoUrls(*album.data);
    const QString url = storage->fileUrl(segments.join(u'/')).toString(QUrl::FullyEncoded);
    // A listed photo stored again passes even when the album is full; with 8 URLs listed, a ninth
    // new name is refused with QuotaExceeded.
    if (urls.size() >= maxAlbumPhotos && !urls.contains(Value(url)))
        refuse(StorageErrorCode::QuotaExceeded,
               u"The album holds %1 photos already, as many as it can."_s.arg(maxAlbumPhotos));
}

/// Lists a stored photo in its album; a photo beyond the album's eight (uploads that passed
/// checkAlbumPhoto side by side) is removed from storage instead.
bool appendImage(Database *db, const LocalStorageClient *storage, QString userId, QString albumId, QString path,
                 QString url)
{
    bool added = false;
    bool full = false;
    // The function gets the current document and answers the new one; answering absent writes
    // nothing.
    db->updateDocument(DocumentPath({u"albums"_s, albumId}), [&](const std::optional<FieldMap> &current) -> std::optional<FieldMap> {
        // A photo under someone else's album, or for no album, changes nothing.
        if (!current || text(*current, u"user_id"_s) != userId)
            return std::nullopt;
        FieldMap album = *current;
        ValueArray urls = photoUrls(album);
        if (urls.contains(Value(url)))
            return std::nullopt;
        // full is set only here, so a duplicate URL or a foreign album never removes the stored
        // file.
        if (urls.size() >= maxAlbumPhotos) {
            full = true;
            return std::nullopt;
        }
        urls.append(url);
        album.insert(u"image_urls"_s, urls);
        // The app writes the class as "class"; the record reads "album_class".
        if (!album.value(u"album_class"_s).isString() && album.value(u"class"_s).isString())
            album.insert(u"album_class"_s, album.value(u"class"_s));
        added = true;
        return album;
    });
    if (full) {
        qCWarning(lcBackend).noquote() << "a photo beyond the album's" << maxAlbumPhotos << "was removed";
        // Removed once the update has returned, outside the database's update function.
        storage->removeObjectNow(path);
    }
    return added;
}

/// Refuses an album with more photos than an album holds (one written before the cap).
void checkPhotoCount(const FieldMap &album)
{
    const Value urls = album.value(u"image_urls"_s);
    // More than eight, not eight or more: a full album is still usable.
    if (urls.isArray() && urls.toArray().size() > maxAlbumPhotos)
        throw functionsError(Code::FailedPrecondition, u"The album has more than %1 photos."_s.arg(maxAlbumPhotos));
}

void startTraining(LocalDatabase *db, const LocalStorageClient *storage, QString templatePath, QJsonObject templateSeed,
                   QString userId, QString albumId, QString albumClass)
{
    // Read on every call, so an edited template takes effect at the next request.
    const Limits limits = readLimits(templatePath, templateSeed);
    const DocumentPath path({u"albums"_s, albumId});
    // The count and the mark in one write transaction: a second process counting meanwhile
    // waits, then sees this training.
    db->runTransaction([&](LocalDatabase::Transaction &transaction) {
        const DocumentSnapshot album = transaction.document(path);
        if (!album.exists())
            throw functionsError(Code::NotFound, u"No such album."_s);
        if (text(*album.data, u"user_id"_s) != userId)
            throw functionsError(Code::PermissionDenied, u"The album belongs to another user."_s);
        const QString status = text(*album.data, u"status"_s);
        if (status == u"pending")
            throw functionsError(Code::FailedPrecondition, u"The album is being trained already."_s);
        if (status == u"trained")
            throw functionsError(Code::FailedPrecondition, u"The album is trained already."_s);
        // A failed album may be trained again; any status other than "new" or "failed" is refused.
        if (status != u"new" && status != u"failed")
            throw functionsError(Code::FailedPrecondition, u"The album cannot be trained."_s);
        checkPhotoCount(*album.data);
        // Counts stored files, not listed URLs, so a URL whose file is gone does not count towards
        // the minimum.
        const qsizetype photos = storedPhotos(*album.data, *storage).size();
        if (photos < limits.minimumImages)
            throw functionsError(Code::FailedPrecondition,
                                 u"The album has %1 of the %2 photos it needs."_s.arg(photos).arg(limits.minimumImages));

        qint64 used = 0;
        // The album being started is in this query too, but it is "new" or "failed" here, so it
        // does not count against itself.
        for (const auto &doc : transaction.documents(Query(u"albums"_s).whereEqualTo(u"user_id"_s, userId)).documents) {
            const QString s = text(*doc.data, u"status"_s);
            // By when training started: the app writes "created_at" itself.
            if ((s == u"trained" || s == u"pending") && inLastWeek(*doc.data, u"training_started_at"_s))
                ++used;
        }
        // E.g. trainingPerWeek 2 with two trainings started this week refuses the third.
        if (used >= limits.trainingPerWeek)
            throw functionsError(Code::ResourceExhausted, u"The weekly training limit is reached."_s);

        // The whole album is written back with the class from the call, replacing any class it
        // held.
        FieldMap fields = *album.data;
        fields.insert(u"status"_s, u"pending"_s);
        fields.insert(u"album_class"_s, albumClass);
        fields.insert(u"training_started_at"_s, ServerTimestamp{});
        transaction.setDocument(path, fields);
    });
}

QString startGeneration(LocalDatabase *db, QString templatePath, QJsonObject templateSeed, QString userId,
                        QString albumId, QString themeId)
{
    const Limits limits = readLimits(templatePath, templateSeed);
    // Made once outside the transaction function, and it is also the id answered to the caller.
    const QString id = makeDocumentId();
    // As for training: the count and the new pending generation in one write transaction.
    db->runTransaction([&](LocalDatabase::Transaction &transaction) {
        const DocumentSnapshot album = transaction.document(DocumentPath({u"albums"_s, albumId}));
        if (!album.exists())
            throw functionsError(Code::NotFound, u"No such album."_s);
        if (text(*album.data, u"user_id"_s) != userId)
            throw functionsError(Code::PermissionDenied, u"The album belongs to another user."_s);
        if (text(*album.data, u"status"_s) != u"trained")
            throw functionsError(Code::FailedPrecondition, u"The album is not trained yet."_s);
        checkPhotoCount(*album.data);
        const DocumentSnapshot theme = transaction.document(DocumentPath({u"themes"_s, themeId}));
        if (!theme.exists())
            throw functionsError(Code::NotFound, u"No such theme."_s);
        if (theme.data->value(u"disabled"_s) == Value(true))
            throw functionsError(Code::FailedPrecondition, u"The theme is not available."_s);

        qint64 used = 0;
        for (const auto &doc :
             transaction.documents(Query(u"generations"_s).whereEqualTo(u"user_id"_s, userId)).documents) {
            const QString s = text(*doc.data, u"status"_s);
            // Failed generations do not count; "new" ones do, as jobs not yet ended. Generations
            // are counted by "created_at".
            if ((s == u"success" || s == u"pending" || s == u"new") && inLastWeek(*doc.data, u"created_at"_s))
                ++used;
        }
        if (used >= limits.generationPerWeek)
            throw functionsError(Code::ResourceExhausted, u"The weekly generation limit is reached."_s);

        // Written straight as "pending" with the theme's name copied in, so later changes to the
        // theme do not reach it.
        transaction.setDocument(DocumentPath({u"generations"_s, id}),
                                {{u"album_id"_s, albumId},
                                 {u"created_at"_s, ServerTimestamp{}},
                                 {u"id"_s, id},
                                 {u"status"_s, u"pending"_s},
                                 {u"theme_id"_s, themeId},
                                 {u"theme_name"_s, text(*theme.data, u"name"_s)},
                                 {u"user_id"_s, userId},
                                 {u"featured"_s, false}});
    });
    return id;
}

/// Moves a document from "pending" (or `alsoFrom`) to its end; false when it was not there.
bool finish(Database &db, const DocumentPath &path, FieldMap changes, const QString &alsoFrom = {})
{
    // Answers false when the document is gone or its status is neither "pending" nor alsoFrom, so
    // a second end of the same job writes nothing.
    return db.updateDocument(path, [&](const std::optional<FieldMap> &current) -> std::optional<FieldMap> {
                 const QString status = current ? text(*current, u"status"_s) : QString();
                 if (!current || (status != u"pending" && (alsoFrom.isEmpty() || status != alsoFrom)))
                     return std::nullopt;
                 FieldMap fields = *current;
                 // Changes are laid over the current fields; every other field stays.
                 for (auto it = changes.cbegin(); it != changes.cend(); ++it)
                     fields.insert(it.key(), it.value());
                 return fields;
             })
        .has_value();
}

std::optional<JobEnd> endTraining(Database *db, const LocalStorageClient *storage, QString albumId)
{
    const DocumentPath path({u"albums"_s, albumId});
    const DocumentSnapshot album = db->document(path);
    // Only a pending album ends here; any other state leaves it untouched and sends nothing.
    if (!album.exists() || text(*album.data, u"status"_s) != u"pending")
        return std::nullopt;
    // Training succeeds when at least one listed photo file still exists; an album whose photos
    // are all gone fails.
    const bool trained = !storedPhotos(*album.data, *storage).isEmpty();
    JobEnd end;
    end.userId = text(*album.data, u"user_id"_s);
    end.status = trained ? u"trained"_s : u"failed"_s;
    end.category = trained ? u"TRAINING_SUCCESS"_s : u"TRAINING_FAILED"_s;
    end.data = {{u"album_id"_s, albumId}};
    // finish checks the status again inside the update, so a change between the read above and
    // this write leaves the album as it is.
    if (!finish(*db, path, {{u"status"_s, end.status}, {u"training_ended_at"_s, ServerTimestamp{}}}))
        return std::nullopt;
    // Tokens are read only after the end is written, so no push goes out for a job that did not
    // end.
    end.tokens = pushTokens(*db, end.userId);
    return end;
}

std::optional<JobEnd> endGeneration(Database *db, const LocalStorageClient *storage, int images, QString generationId)
{
    const DocumentPath path({u"generations"_s, generationId});
    const DocumentSnapshot generation = db->document(path);
    const QString status = generation.exists() ? text(*generation.data, u"status"_s) : QString();
    // A generation still "new" ends here too, as startUp lists those among the jobs to take up.
    if (status != u"pending" && status != u"new")
        return std::nullopt;
    JobEnd end;
    end.userId = text(*generation.data, u"user_id"_s);
    end.themeName = text(*generation.data, u"theme_name"_s);
    const QString albumId = text(*generation.data, u"album_id"_s);
    const QString themeId = text(*generation.data, u"theme_id"_s);
    end.data = {{u"album_id"_s, albumId}, {u"generation_id"_s, generationId}};

    // Photos come from clients: each goes through the photo decoder's checks, with limits for
    // the size they are rendered at, and one that is not a sound photo fails the generation. One
    // photo is decoded at a time, at the scale the output needs, and only those the images use
    // are kept. An album or theme that cannot be read fails the generation too: kept pending,
    // it would be taken up again at every start.
    QList<QImage> photos;
    PortraitStyle style;
    try {
        const DocumentSnapshot album = db->document(DocumentPath({u"albums"_s, albumId}));
        // An album that is gone or not the generation's user's leaves photos empty, which fails
        // the generation below without an error.
        if (album.exists() && text(*album.data, u"user_id"_s) == end.userId) {
            checkPhotoCount(*album.data);
            const PhotoDecoder decoder(PhotoDecoder::limitsFor(outputSide));
            const QStringList stored = storedPhotos(*album.data, *storage);
            // Every stored photo is decoded, so a bad one anywhere fails the generation: with 5
            // stored photos and images 3, all five are decoded and the first three kept.
            for (qsizetype i = 0; i < stored.size(); ++i) {
                QImage photo = decoder.decode(storage->readObjectNow(stored.at(i), maxPhotoBytes), outputSide).oriented();
                if (i < images)
                    photos.append(std::move(photo));
            }
        }
        const DocumentSnapshot theme = db->document(DocumentPath({u"themes"_s, themeId}));
        const Value styleFields = theme.exists() ? theme.data->value(u"style"_s) : Value();
        // A theme that is gone, or has no map in "style", gives fromFields an empty map along with
        // the theme id.
        style = PortraitStyle::fromFields(styleFields.isMap() ? styleFields.toMap() : FieldMap{}, themeId);
    } catch (const ServiceError &error) {
        qCWarning(lcBackend).noquote() << "the generation's album, theme or a photo is unusable:" << error.description();
        photos.clear();
    }

    ValueArray outputs;
    try {
        // Output i restyles photo i modulo the kept count and passes i along: 2 photos and 4
        // images use photos 0, 1, 0, 1.
        for (int i = 0; !photos.isEmpty() && i < images; ++i) {
            const QByteArray bytes =
                PortraitRenderer::jpeg(PortraitRenderer::restyle(photos.at(i % photos.size()), style, i, outputSide));
            if (bytes.isEmpty())
                throw ServiceError(u"An image could not be encoded."_s);
            // Named 1.jpeg onward under "users/<uid>/generations/<id>/", a place the user may read
            // under clientMayReadFile.
            const QString objectPath =
                u"users/%1/generations/%2/%3.jpeg"_s.arg(end.userId, generationId, QString::number(i + 1));
            StorageMetadata metadata;
            metadata.contentType = u"image/jpeg"_s;
            metadata.customMetadata = {{u"userId"_s, end.userId}, {u"generationId"_s, generationId}};
            storage->writeObjectNow(objectPath, bytes, metadata);
            outputs.append(storage->fileUrl(objectPath).toString(QUrl::FullyEncoded));
        }
    } catch (const ServiceError &error) {
        qCWarning(lcBackend).noquote() << "generation failed:" << error.description();
        // Any failure drops every URL, so the generation fails as a whole even when some files
        // were written.
        outputs.clear();
    }
    const bool success = !outputs.isEmpty();
    end.status = success ? u"success"_s : u"failed"_s;
    end.category = success ? u"GENERATION_SUCCESS"_s : u"GENERATION_FAILED"_s;
    FieldMap changes{{u"status"_s, end.status}, {u"completed_at"_s, ServerTimestamp{}}};
    if (success)
        changes.insert(u"output_image_urls"_s, outputs);
    // alsoFrom "new" lets a generation cut off before reaching "pending" end as well.
    if (!finish(*db, path, changes, u"new"_s))
        return std::nullopt;
    end.tokens = pushTokens(*db, end.userId);
    return end;
}

} // namespace

// Negative or non-numeric values keep the base's: {"training_delay_ms": 500} sets a half-second
// training delay and leaves the rest as they were.
BackendOptions BackendOptions::withSettingsFile(BackendOptions base, const QString &path)
{
    // Three numbers; what cannot be read is set aside and the defaults hold.
    const std::optional<QByteArray> bytes = OwnFile(path, 64 * 1024).load();
    if (!bytes)
        return base;
    const QJsonObject json = QJsonDocument::fromJson(*bytes).object();
    const auto number = [&](const QString &key, double fallback) {
        const QJsonValue v = json.value(key);
        return v.isDouble() && v.toDouble() >= 0 ? v.toDouble() : fallback;
    };
    base.trainingDelay = std::chrono::milliseconds(qint64(number(u"training_delay_ms"_s, double(base.trainingDelay.count()))));
    base.generationDelay = std::chrono::milliseconds(qint64(number(u"generation_delay_ms"_s, double(base.generationDelay.count()))));
    // At least one image per generation; a configured 0 or 0.5 both give 1.
    base.imagesPerGeneration = std::max(1, int(number(u"images_per_generation"_s, base.imagesPerGeneration)));
    return base;
}

LocalBackend::LocalBackend(LocalDatabase &database, LocalStorageClient &storage, LocalFunctionsClient &functions,
                           QString folder, BackendOptions options, PushSender *push, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_storage(storage)
    , m_functions(functions)
    , m_folder(std::move(folder))
    , m_options(std::move(options))
    , m_push(push)
{
    m_worker.setMaxThreadCount(1); // one piece of server work at a time keeps checks and writes together
    OwnFolder::make(m_folder);
}

// Handlers and storage rules are removed first, then the wait lets worker tasks already queued
// finish; they reach the database and storage by pointer.
LocalBackend::~LocalBackend()
{
    m_functions.removeHandler(u"TrainAlbum"_s);
    m_functions.removeHandler(u"GenerateImagesFromAlbum"_s);
    m_storage.setWriteRule({});
    m_storage.setReadRule({});
    m_storage.setPutCheck({});
    m_worker.waitForDone();
}

QString LocalBackend::templatePath() const
{
    return QDir(m_folder).filePath(u"remote_config_template.json"_s);
}

void LocalBackend::start()
{
    // A second call registers nothing twice.
    if (m_started)
        return;
    m_started = true;
    QPointer self(this);
    // The handlers hold a QPointer, so a call arriving after destruction answers Unavailable
    // instead of reaching a destroyed back end.
    m_functions.setHandler(u"TrainAlbum"_s, [self](CallContext context, Value data) -> QCoro::Task<Value> {
        if (!self)
            throw functionsError(Code::Unavailable, u"UNAVAILABLE"_s);
        return self->trainAlbum(std::move(context), std::move(data));
    });
    m_functions.setHandler(u"GenerateImagesFromAlbum"_s, [self](CallContext context, Value data) -> QCoro::Task<Value> {
        if (!self)
            throw functionsError(Code::Unavailable, u"UNAVAILABLE"_s);
        return self->generateImagesFromAlbum(std::move(context), std::move(data));
    });
    // Clients write only under their own user folder; the catalogue is the back end's.
    m_storage.setWriteRule([](const CallerIdentity &caller, const QStringList &segments) {
        // Caller u1 may write under "users/u1/..." but not under "users/u2/...", nor the bare
        // "users/u1".
        return caller.uid && segments.size() > 2 && segments.at(0) == u"users" && segments.at(1) == *caller.uid;
    });
    m_storage.setReadRule(&AccessRules::clientMayReadFile);
    // On the worker, after the photos stored before it have been added to their album.
    m_storage.setPutCheck([self](CallerIdentity caller, QStringList segments) {
        if (!self)
            throw ServiceError(u"The back end went away."_s, u"storage"_s, int(StorageErrorCode::Unknown));
        // Queued on the worker behind any appendImage of earlier uploads, so the count it checks
        // includes their URLs.
        return QtConcurrent::run(&self->m_worker, &checkAlbumPhoto, &self->m_database, &self->m_storage,
                                 std::move(caller), std::move(segments));
    });
    connect(&m_storage, &LocalStorageClient::objectFinalized, this, &LocalBackend::onObjectFinalized);
    // Start-up runs on its own; ready() is emitted once the pending jobs have been scheduled
    // again.
    runStartUp();
}

QCoro::Task<> LocalBackend::runStartUp()
{
    QPointer self(this);
    // The template is seeded before the catalogue, so fetchTemplate, waiting on templateReady,
    // need not wait for the slower catalogue.
    co_await QtConcurrent::run(&m_worker, &seedTemplate, templatePath(), m_options.remoteConfigSeed);
    if (!self)
        co_return;
    m_templateReady = true;
    Q_EMIT templateReady();
    PendingJobs jobs;
    try {
        // Seeding the catalogue renders images and can take long; it runs on the worker like every
        // other step.
        jobs = co_await QtConcurrent::run(&m_worker, &startUp, &m_database, &m_storage, m_options.seedCatalogue,
                                          m_options.subject);
    } catch (const std::exception &error) {
        // A failure leaves jobs empty, so nothing is scheduled again this launch, but ready() is
        // still emitted.
        qCWarning(lcBackend).noquote() << "start-up:" << describeError(error);
    }
    if (!self)
        co_return;
    // Jobs taken up again wait their full delay once more, counted from this start.
    for (const QString &album : jobs.albums)
        schedule(trainingKind, album, m_options.trainingDelay);
    for (const QString &generation : jobs.generations)
        schedule(generationKind, generation, m_options.generationDelay);
    m_ready = true;
    Q_EMIT ready();
}

QCoro::Task<QJsonObject> LocalBackend::fetchTemplate()
{
    QPointer self(this);
    // Before start() the template is read straight away, without waiting for a seed.
    if (m_started && !m_templateReady)
        co_await qCoro(this, &LocalBackend::templateReady);
    if (!self)
        throw ServiceError(u"The back end went away."_s, u"remoteconfig"_s);
    co_return co_await QtConcurrent::run(&m_worker, &FileRemoteConfigTemplate::readTemplate, templatePath());
}

QCoro::Task<Value> LocalBackend::trainAlbum(CallContext context, Value data)
{
    QPointer self(this);
    const QString userId = requireCaller(context);
    const QString albumId = requireId(data, u"albumId"_s);
    const QString albumClass = requireText(data, u"albumClass"_s);
    // Checked before any work is queued, so a wrong class costs no worker time.
    if (albumClass != u"human" && albumClass != u"animal")
        throw functionsError(Code::InvalidArgument, u"\"albumClass\" must be \"human\" or \"animal\"."_s);
    // Named functions, not capturing lambdas: GCC 12 frees a lambda's captures twice when the
    // awaited expression that holds it throws.
    co_await QtConcurrent::run(&m_worker, &startTraining, &m_database, &m_storage, templatePath(),
                               m_options.remoteConfigSeed, userId, albumId, albumClass);
    if (!self)
        throw functionsError(Code::Unavailable, u"UNAVAILABLE"_s);
    // Scheduled only after the pending mark is written; a refused transaction throws out of the
    // await instead.
    schedule(trainingKind, albumId, m_options.trainingDelay);
    co_return Value(FieldMap{{u"success"_s, true}});
}

QCoro::Task<Value> LocalBackend::generateImagesFromAlbum(CallContext context, Value data)
{
    QPointer self(this);
    const QString userId = requireCaller(context);
    const QString albumId = requireId(data, u"albumId"_s);
    const QString themeId = requireId(data, u"themeId"_s);
    const QString generationId = co_await QtConcurrent::run(&m_worker, &startGeneration, &m_database, templatePath(),
                                                            m_options.remoteConfigSeed, userId, albumId, themeId);
    if (!self)
        throw functionsError(Code::Unavailable, u"UNAVAILABLE"_s);
    schedule(generationKind, generationId, m_options.generationDelay);
    co_return Value(FieldMap{{u"success"_s, true}, {u"data"_s, FieldMap{{u"generation_id"_s, generationId}}}});
}

void LocalBackend::schedule(const QString &kind, const QString &id, std::chrono::milliseconds delay)
{
    // The timer is bound to this object, so it is dropped if the back end is destroyed first.
    QTimer::singleShot(delay, this, [this, kind, id] {
        if (kind == trainingKind)
            finishTraining(id);
        else
            finishGeneration(id);
    });
}

void LocalBackend::onObjectFinalized(const StorageMetadata &metadata)
{
    // Every finalized object comes through here; only album photo paths go further.
    const QStringList segments = metadata.path.split(u'/');
    if (!isAlbumPhoto(segments))
        return;
    // User and album come from the path; appendImage then checks that the album is that user's.
    addAlbumImage(segments.at(1), segments.at(3), metadata.path);
}

QCoro::Task<> LocalBackend::addAlbumImage(QString userId, QString albumId, QString path)
{
    QPointer self(this);
    try {
        const QString url = m_storage.fileUrl(path).toString(QUrl::FullyEncoded);
        const bool added = co_await QtConcurrent::run(&m_worker, &appendImage, &m_database, &m_storage, userId, albumId,
                                                      path, url);
        // Emitted only for a newly listed URL, not for a duplicate, a full album or a foreign
        // album.
        if (self && added)
            Q_EMIT self->albumImageAdded(albumId, url);
    } catch (const std::exception &error) {
        qCWarning(lcBackend).noquote() << "a photo could not be added to its album:" << describeError(error);
    }
}

QCoro::Task<> LocalBackend::finishTraining(QString albumId)
{
    QPointer self(this);
    std::optional<JobEnd> end;
    try {
        end = co_await QtConcurrent::run(&m_worker, &endTraining, &m_database, &m_storage, albumId);
    } catch (const std::exception &error) {
        qCWarning(lcBackend).noquote() << "training could not end:" << describeError(error);
    }
    // No end means the job was no longer pending or could not end; nothing is announced then.
    if (!self || !end)
        co_return;
    sendPushes(end->tokens, end->category, end->data, end->themeName);
    Q_EMIT jobEnded(trainingKind, albumId, end->status);
}

QCoro::Task<> LocalBackend::finishGeneration(QString generationId)
{
    QPointer self(this);
    std::optional<JobEnd> end;
    try {
        end = co_await QtConcurrent::run(&m_worker, &endGeneration, &m_database, &m_storage,
                                         m_options.imagesPerGeneration, generationId);
    } catch (const std::exception &error) {
        qCWarning(lcBackend).noquote() << "generation could not end:" << describeError(error);
    }
    if (!self || !end)
        co_return;
    sendPushes(end->tokens, end->category, end->data, end->themeName);
    Q_EMIT jobEnded(generationKind, generationId, end->status);
}

void LocalBackend::sendPushes(const QStringList &tokens, const QString &category, const QVariantMap &data,
                              const QString &themeName)
{
    // Without a push sender, job ends are still signalled but nobody is pushed.
    if (!m_push)
        return;
    QString title, body;
    if (category == u"TRAINING_SUCCESS") {
        title = u"Your album is ready"_s;
        body = u"Training is done. Pick a theme and create your first portraits."_s;
    } else if (category == u"TRAINING_FAILED") {
        title = u"Training failed"_s;
        body = u"We could not train your album. Please try again."_s;
    } else if (category == u"GENERATION_SUCCESS") {
        title = u"Your portraits are ready"_s;
        body = themeName.isEmpty() ? u"Your new images are waiting for you."_s
                                   : u"Your %1 images are waiting for you."_s.arg(themeName);
    } else {
        title = u"Generation failed"_s;
        body = u"We could not create your images. Please try again."_s;
    }
    // Each push carries the job's ids plus its category, one per token.
    QVariantMap payload = data;
    payload.insert(u"category"_s, category);
    for (const QString &token : tokens)
        m_push->send({token, category, title, body, payload});
}

} // namespace Cloud
