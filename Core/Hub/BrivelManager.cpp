/*
 * The hub between the screens and the app's services. It keeps four live lists (featured themes,
 * collections, the user's generations and the user's albums) tied to the signed-in user id,
 * answers the weekly quota checks, and runs coroutine tasks for sign-in, album creation and
 * upload, training, generation and push tokens. The constructor builds the feeds; each user id the
 * authentication publisher sends then opens, replaces or clears them in onUserId(). Every task
 * that awaits holds a QPointer to the manager and logs, or touches members, only while the manager
 * still exists. A push token that arrives before any user id is held until one appears.
 */
#include "Core/Hub/BrivelManager.h"

#include "Core/Flavour/Flavour.h"
#include "Core/Models/BrivelError.h"
#include "Core/Services/AuthenticationService.h"
#include "Core/Services/DeviceService.h"
#include "Core/Services/FirestoreService.h"
#include "Core/Services/FunctionsService.h"
#include "Core/Services/RemoteConfigService.h"
#include "Core/Services/StorageService.h"
#include "Orbanix/Logger.h"
#include "Platform/Console/PlainOutput.h"
#include "Platform/Errors/ServiceError.h"

#include <QBuffer>
#include <QPointer>
#include <QtConcurrent>

#include <QCoroFuture>

using namespace Qt::StringLiterals;
using Output = Logger::Output;

namespace {

// The label under which failures of the live lists are logged.
const QString initSignature =
    u"init(authenticationService:firestoreService:storageService:functionsService:userDefaultsService:"
    "remoteConfigService:deviceService:tikTokService:snapService:instagramService:logger:)"_s;

// Runs on a worker through QtConcurrent; it encodes at quality 70 and returns an empty array when
// saving fails, which uploadAlbum() takes as a failed photo.
QByteArray encodeJpeg(QImage image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 70))
        return {};
    return data;
}

// The bound is inclusive: a record created exactly at the window's start counts.
bool inWindow(const std::optional<Cloud::Timestamp> &createdAt, const Cloud::Timestamp &windowStart)
{
    // A record without a creation time counts as created now.
    return !createdAt || *createdAt >= windowStart;
}

} // namespace

/// One live list joined to the signed-in user id: follows only the latest id.
struct BrivelManager::Feed
{
    // Returns the handle that keeps the listener for that user id open.
    std::function<Reactive::Cancellable(const QString &userId)> open; // subscribes, assigning values
    std::function<void()> clear;                                      // assigns absent
    // The id the current listener was opened for; compared in onUserId() so that a repeated id
    // opens nothing.
    std::optional<QString> userId;
    // True from opening until the listener completes or the user signs out; it is what the
    // *Followed() queries report.
    bool live = false;
    Reactive::Cancellable subscription;
};

BrivelManager::BrivelManager(Services services, QObject *parent)
    : QObject(parent)
    , m_authenticationService(services.authentication)
    , m_firestoreService(services.firestore)
    , m_storageService(services.storage)
    , m_functionsService(services.functions)
    , m_userDefaultsService(services.userDefaults)
    , m_remoteConfigService(services.remoteConfig)
    , m_deviceService(services.device)
    , m_tikTokService(services.tikTok)
    , m_snapService(services.snap)
    , m_instagramService(services.instagram)
    , m_bundle(Bundle::main())
    , m_logger(services.logger)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    startFeeds();
}

BrivelManager::~BrivelManager() = default;

// The raw pointer stays valid because each Feed lives in its own unique_ptr, and growing m_feeds
// moves the pointers, not the Feeds. Featured themes and collections ignore the user id, yet they
// still reopen on each new id and clear on sign-out.
void BrivelManager::startFeeds()
{
    // Each feed assigns its property; a failing listener is logged to the console and the
    // property becomes absent until the user id is sent again.
    auto makeFeed = [this]<typename T>(OptionalList<T> BrivelManager::*property, void (BrivelManager::*changed)(),
                                       std::function<Reactive::Publisher<QList<T>>(const QString &)> publisher) {
        auto feed = std::make_unique<Feed>();
        Feed *raw = feed.get();
        raw->clear = [this, property, changed] {
            this->*property = std::nullopt;
            Q_EMIT(this->*changed)();
        };
        raw->open = [this, raw, property, changed, publisher](const QString &userId) {
            return publisher(userId).sink(
                [this, property, changed](const QList<T> &list) {
                    this->*property = list;
                    Q_EMIT(this->*changed)();
                },
                [this, raw](const Reactive::Completion &completion) {
                    // Resetting live lets the same id, sent again after a failure, reopen the
                    // listener instead of being skipped as already live.
                    raw->live = false;
                    // An empty completion is a normal finish and is cleared without a log line.
                    if (completion)
                        m_logger.log(initSignature, *completion, {Output::Console});
                    raw->clear();
                });
        };
        m_feeds.push_back(std::move(feed));
        return raw;
    };

    FirestoreService &db = m_firestoreService;
    makeFeed(&BrivelManager::m_featuredThemes, &BrivelManager::featuredThemesChanged,
             std::function<Reactive::Publisher<QList<Theme>>(const QString &)>(
                 [&db](const QString &) { return db.featuredThemesPublisher(); }));
    makeFeed(&BrivelManager::m_collections, &BrivelManager::collectionsChanged,
             std::function<Reactive::Publisher<QList<Collection>>(const QString &)>(
                 [&db](const QString &) { return db.collectionsPublisher(); }));
    m_generationsFeed = makeFeed(&BrivelManager::m_userGenerations, &BrivelManager::userGenerationsChanged,
                                 std::function<Reactive::Publisher<QList<Generation>>(const QString &)>(
                                     [&db](const QString &userId) { return db.generationsPublisher(userId); }));
    m_albumsFeed = makeFeed(&BrivelManager::m_userAlbums, &BrivelManager::userAlbumsChanged,
                            std::function<Reactive::Publisher<QList<Album>>(const QString &)>(
                                [&db](const QString &userId) { return db.albumsPublisher(userId); }));

    // The handle is kept in a member; it is what keeps the user id subscription running.
    m_userIdSubscription = m_authenticationService.userIdPublisher().sink(
        [this](const std::optional<QString> &userId) { onUserId(userId); });
}

// Example: ids "a", "a", then "b" open one listener per feed, skip the repeat, then cancel the old
// listener and open one for "b". An absent id cancels and clears every feed.
void BrivelManager::onUserId(const std::optional<QString> &userId)
{
    for (const auto &feed : m_feeds) {
        if (!userId) {
            feed->subscription.cancel();
            feed->live = false;
            feed->userId.reset();
            feed->clear();
            continue;
        }
        // The same id again opens no second listener; a new id replaces the old one.
        if (feed->live && feed->userId == userId)
            continue;
        // The old listener is cancelled before the new one opens, so values for the previous user
        // cannot overwrite the new user's lists.
        feed->subscription.cancel();
        feed->userId = userId;
        feed->live = true;
        feed->subscription = feed->open(*userId);
    }
    // std::exchange empties the waiting token before writing, so a later user id does not write it
    // a second time.
    if (userId && m_waitingPushToken)
        writePushToken(*std::exchange(m_waitingPushToken, std::nullopt), *userId);
}

bool BrivelManager::userGenerationsFollowed() const
{
    return m_generationsFeed && m_generationsFeed->live;
}

bool BrivelManager::userAlbumsFollowed() const
{
    return m_albumsFeed && m_albumsFeed->live;
}

std::optional<QString> BrivelManager::signedInUserId() const
{
    return m_authenticationService.userId();
}

qint64 BrivelManager::albumMinimumImages() const
{
    return m_remoteConfigService.integer(RemoteConfigService::Key::AlbumMinimumImages);
}

qint64 BrivelManager::weeklyTrainingLimit() const
{
    return m_remoteConfigService.integer(RemoteConfigService::Key::RequestTrainingPerWeek);
}

qint64 BrivelManager::weeklyGenerationLimit() const
{
    return m_remoteConfigService.integer(RemoteConfigService::Key::RequestGenerationPerWeek);
}

Reactive::Publisher<std::optional<Album>> BrivelManager::albumDocument(const QString &albumId) const
{
    return m_firestoreService.albumPublisher(albumId);
}

Reactive::Publisher<std::optional<Generation>> BrivelManager::generationDocument(const QString &generationId) const
{
    return m_firestoreService.generationPublisher(generationId);
}

// A missing remote value means not in review; otherwise the remote value must equal the bundle's
// short version exactly.
bool BrivelManager::isVersionInReview() const
{
    const auto inReview = m_remoteConfigService.text(RemoteConfigService::Key::VersionNumberInReview);
    if (!inReview)
        return false;
    return *inReview == shortVersion(m_bundle);
}

// Subtracting seven days keeps the local clock time, so across a daylight-saving change the window
// spans 167 or 169 hours instead of 168. An invalid clock reading gives no window.
std::optional<Cloud::Timestamp> BrivelManager::weekWindowStart() const
{
    const QDateTime now = m_clock();
    if (!now.isValid())
        return std::nullopt;
    // One calendar week back: the same local clock time seven days earlier.
    const QDateTime start = now.addDays(-7);
    if (!start.isValid())
        return std::nullopt;
    return Cloud::Timestamp::fromDateTime(start);
}

// Works on a copy of the album list taken on entry. Only the signed-in user's trained albums
// inside the window count. For example, with a limit of 2, two trained albums this week give 2 <
// 2, which is false. A list not yet loaded, no user, or no window also answers false.
QCoro::Task<bool> BrivelManager::canRequestTraining()
{
    const OptionalList<Album> albums = m_userAlbums;
    const std::optional<QString> userId = m_authenticationService.userId();
    if (!albums || !userId)
        co_return false;
    const auto windowStart = weekWindowStart();
    if (!windowStart)
        co_return false;
    qint64 count = 0;
    for (const Album &album : *albums) {
        if (album.userId == *userId && album.status == Album::Status::Trained && inWindow(album.createdAt, *windowStart))
            ++count;
    }
    const qint64 limit = weeklyTrainingLimit();
    co_return count < limit;
}

// Pending generations count as well as successful ones, so requests still running use up the
// quota; failed generations do not count. No user id is checked here.
QCoro::Task<bool> BrivelManager::canRequestGeneration()
{
    const OptionalList<Generation> generations = m_userGenerations;
    if (!generations)
        co_return false;
    const auto windowStart = weekWindowStart();
    if (!windowStart)
        co_return false;
    qint64 count = 0;
    for (const Generation &generation : *generations) {
        const bool counts = generation.status == Generation::Status::Success
            || generation.status == Generation::Status::Pending;
        if (counts && inWindow(generation.createdAt, *windowStart))
            ++count;
    }
    const qint64 limit = weeklyGenerationLimit();
    co_return count < limit;
}

// An existing user, anonymous or not, returns true without calling the network. Otherwise an
// anonymous sign-in is attempted.
QCoro::Task<bool> BrivelManager::prepareUser()
{
    if (const auto userId = m_authenticationService.userId()) {
        printLine(u"User signed in, uid "_s + *userId);
        co_return true;
    }
    QPointer self(this);
    try {
        const QString uid = co_await m_authenticationService.signInAnonymously();
        printLine(u"User signed up as anonymous, uid "_s + uid);
        co_return true;
    } catch (const std::exception &error) {
        if (self)
            m_logger.log(u"prepareUser()"_s, error, {Output::Alert});
        co_return false;
    }
}

// Generations without output URLs add nothing; URLs are appended in list order. A failure yields
// an empty list, the same as a theme with no featured images.
QCoro::Task<QList<QUrl>> BrivelManager::getFeaturedGenerationImages(QString themeId)
{
    QPointer self(this);
    try {
        const QList<Generation> generations = co_await m_firestoreService.featuredGenerations(themeId);
        QList<QUrl> urls;
        for (const Generation &generation : generations) {
            if (generation.outputImageUrls)
                urls.append(*generation.outputImageUrls);
        }
        co_return urls;
    } catch (const std::exception &error) {
        if (self)
            m_logger.log(u"getFeaturedGenerationImages(themeId:)"_s, error, {Output::Alert});
        co_return QList<QUrl>{};
    }
}

// Each call takes a new number. For example, request 1 for collection A and request 2 for
// collection B: if A answers after B, 1 differs from 2 and A's themes are dropped. A failed latest
// request publishes an empty list after logging.
QCoro::Task<> BrivelManager::updateFilteredThemes(QString collectionId)
{
    QPointer self(this);
    const quint64 request = ++m_filterRequest;
    QList<Theme> themes;
    try {
        themes = co_await m_firestoreService.themes(collectionId);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        m_logger.log(u"updateFilteredThemes(_:)"_s, error, {Output::Alert});
    }
    // An older request answering late must not replace a newer collection's themes.
    if (!self || request != m_filterRequest)
        co_return;
    m_filteredThemes = themes;
    Q_EMIT filteredThemesChanged();
}

// The album is saved with status New and no images, owned by the signed-in user. The model flavour
// comes from remote config, defaulting to "flux" when the key is missing. The album that was saved
// is returned.
QCoro::Task<std::optional<Album>> BrivelManager::setAlbum(AlbumBuilder builder)
{
    const std::optional<QString> userId = m_authenticationService.userId();
    if (!userId)
        co_return std::nullopt;
    Album album{std::nullopt, builder.albumClass, builder.albumId, builder.name, Album::Status::New, *userId,
                QStringList{}};
    const QString modelFlavor =
        m_remoteConfigService.text(RemoteConfigService::Key::ModelFlavor).value_or(u"flux"_s);
    QPointer self(this);
    try {
        co_await m_firestoreService.saveAlbum(album, modelFlavor);
        co_return album;
    } catch (const std::exception &error) {
        if (self)
            m_logger.log(u"setAlbum(using:)"_s, error, {Output::Alert, Output::Console});
        co_return std::nullopt;
    }
}

// Photos are encoded and uploaded one at a time, in order, and items without an image are skipped.
// An encoding failure is logged and the loop goes on, but the result becomes false. An upload
// failure stops the loop at once and returns false; photos already uploaded stay stored.
QCoro::Task<bool> BrivelManager::uploadAlbum(AlbumBuilder builder)
{
    const std::optional<QString> userId = m_authenticationService.userId();
    if (!userId)
        co_return false;
    QPointer self(this);
    bool allStored = true;
    for (const AlbumPhotoItem &item : builder.inputImageItems) {
        if (!item.uiImage)
            continue;
        const QByteArray data = co_await QtConcurrent::run(encodeJpeg, *item.uiImage);
        if (!self)
            co_return false;
        if (data.isEmpty()) {
            // The photo is not stored: the caller must not count it as uploaded.
            m_logger.log(u"uploadAlbum(using:)"_s, ServiceError(u"A photo could not be encoded as JPEG."_s, u"photos"_s),
                         {Output::Alert, Output::Console});
            allStored = false;
            continue;
        }
        try {
            co_await m_storageService.uploadImage(data, *userId, builder.albumId);
        } catch (const std::exception &error) {
            if (self)
                m_logger.log(u"uploadAlbum(using:)"_s, error, {Output::Alert, Output::Console});
            co_return false;
        }
        if (!self)
            co_return false;
    }
    co_return allStored;
}

// A bundle matching the Brivel prefix gets "animal"; any other bundle gets "human".
QString BrivelManager::flavourAlbumClass(const Bundle &bundle)
{
    return bundleHasPrefix(bundle, Flavour::Brivel) ? u"animal"_s : u"human"_s;
}

QCoro::Task<bool> BrivelManager::requestAlbumTraining(QString albumId, std::optional<QString> albumClass)
{
    // value_or always evaluates flavourAlbumClass(), even when a class was passed; it only reads
    // the bundle.
    const QString chosenClass = albumClass.value_or(flavourAlbumClass(m_bundle));
    QPointer self(this);
    try {
        co_await m_functionsService.trainAlbum(albumId, chosenClass);
        co_return true;
    } catch (const std::exception &error) {
        if (self)
            m_logger.log(u"requestAlbumTraining(albumId:albumClass:)"_s, error, {Output::Alert, Output::Console});
        co_return false;
    }
}

// On success a Pending generation is built locally from the returned id, so that the caller can
// follow it through generationDocument() before the first snapshot arrives.
QCoro::Task<std::optional<Generation>> BrivelManager::requestAlbumGeneration(QString albumId, QString themeId)
{
    const std::optional<QString> userId = m_authenticationService.userId();
    if (!userId)
        co_return std::nullopt;
    const QString signature = u"requestAlbumGeneration(albumId:themeId:)"_s;
    QPointer self(this);
    try {
        const GenerateImagesResponse response = co_await m_functionsService.generateImages(*userId, albumId, themeId);
        if (!self)
            co_return std::nullopt;
        if (!response.data.generationId) {
            // A success without an id gives the screen nothing to follow: report it as a failure.
            m_logger.log(signature, BrivelError::cloudFunctionFailed(), {Output::Alert, Output::Console});
            co_return std::nullopt;
        }
        co_return Generation{albumId, std::nullopt, *response.data.generationId, std::nullopt,
                             Generation::Status::Pending, themeId, QString(), *userId, false};
    } catch (const std::exception &error) {
        if (self)
            m_logger.log(signature, error, {Output::Alert, Output::Console});
        co_return std::nullopt;
    }
}

// Without a user the token is kept for onUserId(); a later token replaces an earlier waiting one.
QCoro::Task<> BrivelManager::addUserPushToken(QString token)
{
    const std::optional<QString> userId = m_authenticationService.userId();
    if (!userId) {
        // Written as soon as a user id appears (the latest token wins).
        m_waitingPushToken = token;
        co_return;
    }
    co_await writePushToken(token, *userId);
}

// The token itself serves as the document id. appVersion reads like "Name 1.2 (45)", built from
// the bundle's name, short version and build number. A failed write is logged and not retried.
QCoro::Task<> BrivelManager::writePushToken(QString token, QString userId)
{
    UserPushTokenDocument document;
    document.id = token;
    document.userId = userId;
    document.deviceModel = m_deviceService.deviceModel();
    document.deviceName = m_deviceService.deviceName();
    document.osName = m_deviceService.osName();
    document.osVersion = m_deviceService.osVersion();
    document.appVersion = u"%1 %2 (%3)"_s.arg(bundleName(m_bundle), shortVersion(m_bundle), buildNumber(m_bundle));
    QPointer self(this);
    try {
        co_await m_firestoreService.addUserPushTokenDocument(document);
    } catch (const std::exception &error) {
        if (self)
            m_logger.log(u"addUserPushToken(token:)"_s, error, {Output::Crashlytics, Output::Console});
    }
}
