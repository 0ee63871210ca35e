#pragma once

#include "Core/Models/Album.h"
#include "Core/Models/AlbumBuilder.h"
#include "Core/Models/Collection.h"
#include "Core/Models/Generation.h"
#include "Core/Models/Theme.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Reactive/Publisher.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AuthenticationService;
class DeviceService;
class FirestoreService;
class FunctionsService;
class InstagramService;
class Logger;
class RemoteConfigService;
class SnapService;
class StorageService;
class TikTokService;
class UserDefaultsService;
Q_MOC_INCLUDE("Core/Services/UserDefaultsService.h")

/// The one observable hub: the live lists the screens draw (featured themes, collections, the
/// signed-in user's generations and albums, the themes of the chosen collection) and the work
/// they start (sign-in, album write and upload, quotas, training, generation, push token).
/// Every list is absent until it has been loaded; an empty list means loaded with nothing in it.
/// Lives on the GUI thread; operations never throw: failures go to the logger.
class BrivelManager : public QObject
{
    Q_OBJECT
    /// False while the list is absent.
    Q_PROPERTY(bool collectionsLoaded READ collectionsLoaded NOTIFY collectionsChanged)
    Q_PROPERTY(bool featuredThemesLoaded READ featuredThemesLoaded NOTIFY featuredThemesChanged)
    Q_PROPERTY(bool filteredThemesLoaded READ filteredThemesLoaded NOTIFY filteredThemesChanged)
    Q_PROPERTY(bool userGenerationsLoaded READ userGenerationsLoaded NOTIFY userGenerationsChanged)
    Q_PROPERTY(bool userAlbumsLoaded READ userAlbumsLoaded NOTIFY userAlbumsChanged)
    /// The local settings ("isUserOnboarded", "alreadyAskToRate"), for screens.
    Q_PROPERTY(UserDefaultsService *userDefaultsService READ userDefaultsServiceObject CONSTANT)

public:
    template<typename T>
    using OptionalList = std::optional<QList<T>>;
    /// The present moment; replaceable so tests can place records at the quota window's edges.
    using Clock = std::function<QDateTime()>;

    /// The services the hub is built over; each must outlive the hub.
    struct Services
    {
        AuthenticationService &authentication;
        FirestoreService &firestore;
        StorageService &storage;
        FunctionsService &functions;
        UserDefaultsService &userDefaults;
        RemoteConfigService &remoteConfig;
        DeviceService &device;
        TikTokService &tikTok;
        SnapService &snap;
        InstagramService &instagram;
        Logger &logger;
    };

    /// Stores every service and starts the four feeds.
    explicit BrivelManager(Services services, QObject *parent = nullptr);
    ~BrivelManager() override;

    // Services, for screens that reach them through the hub.
    [[nodiscard]] AuthenticationService &authenticationService() const { return m_authenticationService; }
    [[nodiscard]] FirestoreService &firestoreService() const { return m_firestoreService; }
    [[nodiscard]] StorageService &storageService() const { return m_storageService; }
    [[nodiscard]] FunctionsService &functionsService() const { return m_functionsService; }
    [[nodiscard]] UserDefaultsService &userDefaultsService() const { return m_userDefaultsService; }
    [[nodiscard]] UserDefaultsService *userDefaultsServiceObject() const { return &m_userDefaultsService; }
    [[nodiscard]] RemoteConfigService &remoteConfigService() const { return m_remoteConfigService; }
    [[nodiscard]] DeviceService &deviceService() const { return m_deviceService; }
    [[nodiscard]] TikTokService &tikTokService() const { return m_tikTokService; }
    [[nodiscard]] SnapService &snapService() const { return m_snapService; }
    [[nodiscard]] InstagramService &instagramService() const { return m_instagramService; }
    [[nodiscard]] const Bundle &bundle() const { return m_bundle; }
    [[nodiscard]] Logger &logger() const { return m_logger; }

    // Typed reads, for screens.
    /// The signed-in user's id; absent while no user is signed in.
    [[nodiscard]] std::optional<QString> signedInUserId() const;
    /// "album_minimum_images": the photos an album needs before it is written.
    [[nodiscard]] qint64 albumMinimumImages() const;
    /// "request_training_per_week": trainings allowed in a week.
    [[nodiscard]] qint64 weeklyTrainingLimit() const;
    /// "request_generation_per_week": generations allowed in a week.
    [[nodiscard]] qint64 weeklyGenerationLimit() const;
    /// An album's document, live: each snapshot decoded, absent while it is missing or unreadable.
    [[nodiscard]] Reactive::Publisher<std::optional<Album>> albumDocument(const QString &albumId) const;
    /// A generation's document, live, as `albumDocument`.
    [[nodiscard]] Reactive::Publisher<std::optional<Generation>> generationDocument(const QString &generationId) const;

    // Published state.
    [[nodiscard]] const OptionalList<Collection> &collections() const { return m_collections; }
    [[nodiscard]] const OptionalList<Theme> &featuredThemes() const { return m_featuredThemes; }
    [[nodiscard]] const OptionalList<Theme> &filteredThemes() const { return m_filteredThemes; }
    [[nodiscard]] const OptionalList<Generation> &userGenerations() const { return m_userGenerations; }
    [[nodiscard]] const OptionalList<Album> &userAlbums() const { return m_userAlbums; }
    /// Starts absent; nothing writes it.
    [[nodiscard]] const std::optional<Album> &currentAlbum() const { return m_currentAlbum; }
    [[nodiscard]] bool collectionsLoaded() const { return m_collections.has_value(); }
    [[nodiscard]] bool featuredThemesLoaded() const { return m_featuredThemes.has_value(); }
    [[nodiscard]] bool filteredThemesLoaded() const { return m_filteredThemes.has_value(); }
    [[nodiscard]] bool userGenerationsLoaded() const { return m_userGenerations.has_value(); }
    [[nodiscard]] bool userAlbumsLoaded() const { return m_userAlbums.has_value(); }
    /// True while the user's list has a live listener: a user is signed in and the listener has
    /// not failed (the list loaded, or still on its way).
    [[nodiscard]] bool userGenerationsFollowed() const;
    [[nodiscard]] bool userAlbumsFollowed() const;

    /// Replaces the clock of the quota checks (tests).
    void setClock(Clock clock) { m_clock = std::move(clock); }
    /// Replaces the bundle read for versions (tests); the main bundle by default.
    void setBundle(Bundle bundle) { m_bundle = std::move(bundle); }

    // Operations.
    /// True when "version_number_in_review" equals the app's short version exactly.
    [[nodiscard]] virtual bool isVersionInReview() const;
    /// Fewer trained albums created in the past week than "request_training_per_week".
    virtual QCoro::Task<bool> canRequestTraining();
    /// Fewer pending or successful generations in the past week than "request_generation_per_week".
    virtual QCoro::Task<bool> canRequestGeneration();
    /// Signs in anonymously unless a user is signed in; false when the sign-in failed.
    virtual QCoro::Task<bool> prepareUser();
    /// The output images of a theme's featured generations, in order; empty on failure.
    virtual QCoro::Task<QList<QUrl>> getFeaturedGenerationImages(QString themeId);
    /// Loads the themes of a collection into filteredThemes (an empty list on failure). When
    /// calls overlap, only the latest one's result is applied.
    virtual QCoro::Task<> updateFilteredThemes(QString collectionId);
    /// Writes the new album's document; the album written, or absent (no user, or a failure).
    virtual QCoro::Task<std::optional<Album>> setAlbum(AlbumBuilder builder);
    /// Uploads the album's photos one at a time, as JPEG; stops at the first failed upload. A
    /// photo whose image cannot be encoded is logged and skipped. True when every photo with an
    /// image went up.
    virtual QCoro::Task<bool> uploadAlbum(AlbumBuilder builder);
    /// Asks for an album's training; without a class, the flavour's. True when the request went
    /// through.
    virtual QCoro::Task<bool> requestAlbumTraining(QString albumId, std::optional<QString> albumClass);
    /// Asks for a generation; a pending stand-in of it, or absent (no user, or a failure).
    virtual QCoro::Task<std::optional<Generation>> requestAlbumGeneration(QString albumId, QString themeId);
    /// Records this device's push token for the signed-in user; a token that arrives before a
    /// user exists is kept and written once the user id appears.
    virtual QCoro::Task<> addUserPushToken(QString token);

    /// The album class of the running flavour: "animal" for Brivel, "human" otherwise.
    [[nodiscard]] static QString flavourAlbumClass(const Bundle &bundle);

Q_SIGNALS:
    void collectionsChanged();
    void featuredThemesChanged();
    void filteredThemesChanged();
    void userGenerationsChanged();
    void userAlbumsChanged();

private:
    struct Feed;
    void startFeeds();
    void onUserId(const std::optional<QString> &userId);
    [[nodiscard]] std::optional<Cloud::Timestamp> weekWindowStart() const;
    QCoro::Task<> writePushToken(QString token, QString userId);

    AuthenticationService &m_authenticationService;
    FirestoreService &m_firestoreService;
    StorageService &m_storageService;
    FunctionsService &m_functionsService;
    UserDefaultsService &m_userDefaultsService;
    RemoteConfigService &m_remoteConfigService;
    DeviceService &m_deviceService;
    TikTokService &m_tikTokService;
    SnapService &m_snapService;
    InstagramService &m_instagramService;
    Bundle m_bundle;
    Logger &m_logger;
    Clock m_clock;

    OptionalList<Collection> m_collections;
    OptionalList<Theme> m_featuredThemes;
    OptionalList<Theme> m_filteredThemes;
    OptionalList<Generation> m_userGenerations;
    OptionalList<Album> m_userAlbums;
    std::optional<Album> m_currentAlbum;

    std::vector<std::unique_ptr<Feed>> m_feeds;
    Feed *m_generationsFeed = nullptr;
    Feed *m_albumsFeed = nullptr;
    Reactive::Cancellable m_userIdSubscription;
    quint64 m_filterRequest = 0;
    std::optional<QString> m_waitingPushToken;
};
