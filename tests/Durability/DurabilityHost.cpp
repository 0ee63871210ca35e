// The app's core over the real local cloud in a folder, its back end's delays so long that nothing
// ends: signs in, writes a trained album and an album, requests the album's training and a
// generation on the trained one through the hub, and once both documents read "pending" in the
// database file prints one JSON line and stays alive, to be killed.
//
// Usage: DurabilityHost <cloud folder> <quovix|brivel>

#include "Core/Flavour/Flavour.h"
#include "Platform/Cloud/Backend/Catalogue.h"
#include "Platform/Errors/ServiceError.h"
#include "tests/Support/LocalCoreGraph.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Fixed ids let the parent process look these documents up again, and the report line passes them
// on.
const QString trainedAlbumId = u"3B0F8C2A-51E4-4D7A-9C16-7E2D4B8A9F01"_s;
const QString pendingAlbumId = u"A94E7D13-0C6B-4F25-8E3A-52B1C9D06E47"_s;
// This is both the number of photos given to each album and the back end's album_minimum_images,
// so each album holds exactly the minimum.
constexpr int photosPerAlbum = 3;

Cloud::BackendOptions backendOptions(Flavour flavour)
{
    Cloud::BackendOptions options;
    // Hour-long delays keep the training and the generation unfinished until the kill.
    options.trainingDelay = std::chrono::hours(1);
    options.generationDelay = std::chrono::hours(1);
    options.subject = flavour == Flavour::Brivel ? Cloud::PortraitSubject::Pet : Cloud::PortraitSubject::Person;
    // A limit of 5 per week leaves room for the one training and the one generation that this run
    // requests.
    options.remoteConfigSeed = QJsonObject{{u"request_training_per_week"_s, 5},
                                           {u"request_generation_per_week"_s, 5},
                                           {u"album_minimum_images"_s, photosPerAlbum}};
    return options;
}

void say(const QJsonObject &line)
{
    // Compact JSON keeps each message on one line for the parent's readLine. The flush matters
    // because stdout to a pipe is buffered.
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

AlbumBuilder album(const QString &id, const QString &name, int hue)
{
    AlbumBuilder builder;
    builder.albumId = id;
    // This reads the main bundle, so Bundle::setMain must already have run, as it does in main.
    builder.albumClass = BrivelManager::flavourAlbumClass(Bundle::main());
    builder.name = name;
    for (int i = 0; i < photosPerAlbum; ++i) {
        QImage image(1024, 1024, QImage::Format_RGB32);
        // Hues step by 40 degrees and wrap at 360, so hue 20 gives 20, 60 and 100, and hue 200
        // gives 200, 240 and 280.
        image.fill(QColor::fromHsv((hue + i * 40) % 360, 180, 200));
        PhotosPickerItem picker;
        // Identifiers such as /photos/Rex-0.jpg are distinct for each album name and index.
        picker.itemIdentifier = u"/photos/%1-%2.jpg"_s.arg(name).arg(i);
        builder.inputImageItems.append({picker, image, std::nullopt, std::nullopt});
    }
    return builder;
}

int photoUrlCount(Cloud::Database &db, const QString &albumId)
{
    const Cloud::DocumentSnapshot doc = db.document(Cloud::DocumentPath({u"albums"_s, albumId}));
    const Cloud::Value urls = doc.exists() ? doc.data->value(u"image_urls"_s) : Cloud::Value();
    // A missing document, field or array counts as zero photos.
    return urls.isArray() ? int(urls.toArray().size()) : 0;
}

QString status(Cloud::Database &db, const QString &collection, const QString &id)
{
    const Cloud::DocumentSnapshot doc = db.document(Cloud::DocumentPath({collection, id}));
    const Cloud::Value v = doc.exists() ? doc.data->value(u"status"_s) : Cloud::Value();
    // An empty string covers a missing document, a missing field or a non-string status, so a poll
    // keeps waiting.
    return v.isString() ? v.toString() : QString();
}

/// Waits, a bounded time, until `done` holds.
QCoro::Task<bool> poll(std::function<bool()> done)
{
    // 400 checks 50 ms apart give up after about 20 seconds.
    for (int i = 0; i < 400; ++i) {
        if (done())
            co_return true;
        // Each round awaits a fresh timer, so the event loop keeps running while this coroutine
        // waits.
        QTimer timer;
        timer.start(50);
        co_await timer;
    }
    co_return false;
}

QCoro::Task<> store(LocalCoreGraph *core, AlbumBuilder builder)
{
    // The upload is skipped when setAlbum fails, because || stops at the first false result.
    if (!co_await core->hub.setAlbum(builder) || !co_await core->hub.uploadAlbum(builder))
        throw ServiceError(u"album %1 was not stored"_s.arg(builder.name));
    // The back end adds the photos' addresses as they arrive.
    Cloud::Database *db = &core->cloud.database();
    const QString id = builder.albumId;
    // The lambda captures the database pointer and its own copy of the id, so it stays valid
    // across suspensions.
    if (!co_await poll([db, id] { return photoUrlCount(*db, id) == photosPerAlbum; }))
        throw ServiceError(u"album %1 did not get its photos"_s.arg(builder.name));
}

QCoro::Task<> run(LocalCoreGraph *core, QString folder)
{
    try {
        // The ready state is checked first, because awaiting a signal that has already been sent
        // would wait forever.
        if (!core->cloud.backend().isReady())
            co_await qCoro(&core->cloud.backend(), &Cloud::LocalBackend::ready);
        if (!co_await core->hub.prepareUser())
            throw ServiceError(u"no sign-in"_s);

        co_await store(core, album(trainedAlbumId, u"Biscuit"_s, 20));
        // Trained as a finished training leaves it, written by the back end's side.
        core->cloud.database().updateDocument(
            Cloud::DocumentPath({u"albums"_s, trainedAlbumId}),
            [](const std::optional<Cloud::FieldMap> &current) -> std::optional<Cloud::FieldMap> {
                // The updater gets the current fields, or none if the document is absent. It keeps
                // every other field and overwrites only the status and the two timestamps.
                Cloud::FieldMap fields = current.value_or(Cloud::FieldMap{});
                fields.insert(u"status"_s, u"trained"_s);
                fields.insert(u"training_started_at"_s, Cloud::ServerTimestamp{});
                fields.insert(u"training_ended_at"_s, Cloud::ServerTimestamp{});
                return fields;
            });
        co_await store(core, album(pendingAlbumId, u"Rex"_s, 200));

        // Training is requested on the second album, and the generation on the album marked
        // trained above.
        if (!co_await core->hub.requestAlbumTraining(pendingAlbumId, std::nullopt))
            throw ServiceError(u"training was refused"_s);
        // The first theme in the catalogue is used, and its id is reported to the parent.
        const QString themeId = Cloud::Catalogue::themes().constFirst().id;
        const std::optional<Generation> generation = co_await core->hub.requestAlbumGeneration(trainedAlbumId, themeId);
        if (!generation)
            throw ServiceError(u"no generation was returned"_s);

        // Read back through a connection of its own: what the file holds, not what this one wrote.
        auto disk = std::make_shared<Cloud::LocalDatabase>(folder);
        const QString generationId = generation->id;
        // Both statuses must read "pending" in the same check.
        if (!co_await poll([disk, generationId] {
                return status(*disk, u"albums"_s, pendingAlbumId) == u"pending"
                    && status(*disk, u"generations"_s, generationId) == u"pending";
            }))
            throw ServiceError(u"the jobs never read \"pending\" on disk"_s);
        // This is the line the parent takes as success. The coroutine then ends, but the event
        // loop keeps the process alive until it is killed.
        say({{u"state"_s, u"pending"_s},
             {u"userId"_s, core->auth.userId().value_or(QString())},
             {u"trainedAlbumId"_s, trainedAlbumId},
             {u"albumId"_s, pendingAlbumId},
             {u"generationId"_s, generationId},
             {u"themeId"_s, themeId},
             {u"photos"_s, photosPerAlbum}});
    } catch (const std::exception &error) {
        // Any failure prints one failure line and ends the event loop with exit code 1.
        say({{u"failure"_s, describeError(error)}});
        QCoreApplication::exit(1);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = QCoreApplication::arguments();
    // Exactly two arguments are required; otherwise the program exits with code 2.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: DurabilityHost <cloud folder> <quovix|brivel>\n");
        return 2;
    }
    // Only an exact match selects the Brivel flavour; any other word, a typo included, falls to
    // the other one.
    const Flavour flavour = args.at(2) == u"brivel" ? Flavour::Brivel : Flavour::Quovix;
    // The main bundle must be set before the core is built, since album() and the graph read it.
    Bundle::setMain(Bundle(bundlePrefix(flavour) + u".test"_s,
                           {{u"CFBundleName"_s, flavour == Flavour::Brivel ? u"Brivel"_s : u"Quovix"_s},
                            {u"CFBundleShortVersionString"_s, u"2.3"_s},
                            {u"CFBundleVersion"_s, u"7"_s}}));
    // The core opens the cloud folder given as the first argument, with the long-delay back-end
    // options.
    LocalCoreGraph core(args.at(1), backendOptions(flavour), Bundle::main());
    // run is started but not awaited. It runs until its first suspension, then continues from the
    // event loop that exec starts.
    run(&core, args.at(1));
    // exec returns only after a failure calls exit(1). On success the process waits here until it
    // is killed.
    return QGuiApplication::exec();
}
