#pragma once

#include "Platform/Cloud/Backend/PortraitRenderer.h"
#include "Platform/Cloud/Backend/PushSender.h"
#include "Platform/Cloud/Functions/LocalFunctionsClient.h"
#include "Platform/Cloud/RemoteConfig/RemoteConfigClient.h"

#include <QJsonObject>
#include <QObject>
#include <QThreadPool>

#include <chrono>

namespace Cloud {

class LocalDatabase;
class LocalStorageClient;
struct StorageMetadata;

/// How the local back end behaves.
struct BackendOptions
{
    /// How long a training stays pending before it ends.
    std::chrono::milliseconds trainingDelay{std::chrono::seconds(5)};
    /// How long a generation stays pending before its images are ready.
    std::chrono::milliseconds generationDelay{std::chrono::seconds(8)};
    /// Images rendered per generation.
    int imagesPerGeneration = 4;
    /// Who the catalogue's sample portraits show.
    PortraitSubject subject = PortraitSubject::Person;
    /// Writes the catalogue on first start (tests that bring their own themes turn it off).
    bool seedCatalogue = true;
    /// The remote-configuration template written on first start.
    QJsonObject remoteConfigSeed;

    /// `base` with the entries of a JSON settings file that an operator may edit:
    /// "training_delay_ms", "generation_delay_ms", "images_per_generation". A missing file or
    /// entry keeps the value of `base`; a negative or non-numeric entry is ignored. What is no
    /// regular file of this user, or larger than 64 KiB, is set aside and counts as missing.
    [[nodiscard]] static BackendOptions withSettingsFile(BackendOptions base, const QString &path);
};

/// The server side of the local cloud, in this process, on the same database and storage the
/// app uses. It seeds the catalogue and the remote-configuration template on first start (off
/// the GUI thread), adds an album's photo addresses to the album as the photos arrive, serves
/// "TrainAlbum" and "GenerateImagesFromAlbum" as the hosted back end does (identity from the
/// call, ownership, training state and weekly quotas checked), moves statuses to their end after
/// a delay, and sends a push of the outcome to the user's registered devices. A job still
/// pending when the app quits is taken up again at the next start. A client stores into an
/// album's folder only the album's photos, and only for an album of its own that exists (the app
/// writes the album before its photos); any other upload there is refused before it is stored.
/// An album holds at most eight photos, as the app picks them: the upload of a further photo is
/// refused before it is stored (one that got in beside others is removed again), and both
/// callables refuse an album that holds more. Counting a quota and marking the job pending are one write transaction, so
/// calls in several processes on one database keep the quota too.
///
/// Lives on the GUI thread; its database and file work runs, one piece at a time, on a worker
/// thread of its own.
class LocalBackend : public QObject, public RemoteConfigTemplateSource
{
    Q_OBJECT
public:
    /// @param folder the back end's own files (the configuration template, settings).
    /// @param push where pushes go; null drops them. Everything given must outlive the back end.
    LocalBackend(LocalDatabase &database, LocalStorageClient &storage, LocalFunctionsClient &functions, QString folder,
                 BackendOptions options, PushSender *push = nullptr, QObject *parent = nullptr);
    /// Waits for the worker's current piece of work.
    ~LocalBackend() override;

    /// Registers the callables, the storage rule and the photo trigger, then seeds what is missing
    /// and takes up jobs left pending, on the worker. Returns at once. A pending job whose document
    /// cannot be read is left out with a console line; the others are taken up.
    void start();

    [[nodiscard]] const BackendOptions &options() const { return m_options; }
    /// The remote-configuration template: a JSON object of key to value that an operator edits.
    [[nodiscard]] QString templatePath() const;
    /// True once the start-up work (seeding, taking up jobs) is done.
    [[nodiscard]] bool isReady() const { return m_ready; }

    /// Once started, waits for the template to be seeded; then reads it. @throws ServiceError.
    QCoro::Task<QJsonObject> fetchTemplate() override;

    /// "TrainAlbum": {"albumId", "albumClass"} -> {"success": true}. The weekly quota counts the
    /// user's trainings by when they started ("training_started_at", which only the back end
    /// writes), not by the albums' own dates.
    /// @throws ServiceError (domain "functions") when the call is refused: InvalidArgument, with
    /// the reason, for an id that names no document.
    QCoro::Task<Value> trainAlbum(CallContext context, Value data);
    /// "GenerateImagesFromAlbum": {"albumId", "themeId"} (a "userId" is ignored: the caller is who
    /// the call says) -> {"success": true, "data": {"generation_id": id}}. A photo of the album
    /// that the photo decoder refuses, within limits for the output's size, fails the generation.
    /// @throws ServiceError (domain "functions") when the call is refused: InvalidArgument, with
    /// the reason, for an id that names no document. The photos are decoded one at a time, at the
    /// output's scale; a generation whose album or theme cannot be read ends as failed.
    QCoro::Task<Value> generateImagesFromAlbum(CallContext context, Value data);

Q_SIGNALS:
    /// The start-up work is done.
    void ready();
    /// The configuration template exists (emitted once, early in start-up).
    void templateReady();
    /// A photo's address was added to an album's "image_urls".
    void albumImageAdded(const QString &albumId, const QString &url);
    /// A training or generation ended. `kind` "training" or "generation"; `status` the end status.
    void jobEnded(const QString &kind, const QString &id, const QString &status);

private:
    void onObjectFinalized(const Cloud::StorageMetadata &metadata);
    QCoro::Task<> runStartUp();
    QCoro::Task<> addAlbumImage(QString userId, QString albumId, QString path);
    QCoro::Task<> finishTraining(QString albumId);
    QCoro::Task<> finishGeneration(QString generationId);
    void schedule(const QString &kind, const QString &id, std::chrono::milliseconds delay);
    void sendPushes(const QStringList &tokens, const QString &category, const QVariantMap &data, const QString &themeName);

    LocalDatabase &m_database;
    LocalStorageClient &m_storage;
    LocalFunctionsClient &m_functions;
    QString m_folder;
    BackendOptions m_options;
    PushSender *m_push;
    QThreadPool m_worker;
    bool m_templateReady = false;
    bool m_ready = false;
    bool m_started = false;
};

} // namespace Cloud
