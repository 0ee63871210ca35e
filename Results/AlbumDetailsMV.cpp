#include "Results/AlbumDetailsMV.h"

#include "Core/Hub/BrivelManager.h"
#include "Core/Hub/QuotaCheck.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Look/BrivelAlertState.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAlbumDetails, "brivel.results")

AlbumDetailsMV::AlbumDetailsMV(QObject *parent)
    : ScreenViewModel(parent)
    , m_alertState(new BrivelAlertState(this))
{
}

AlbumDetailsMV::~AlbumDetailsMV() = default;

AlbumDetailsMV::StatusTexts AlbumDetailsMV::statusTexts(Album::Status status)
{
    switch (status) {
    case Album::Status::New:
        return {u"New"_s, u"\U0001F4AF"_s, u"Almost there"_s,
                u"We just need to train your images before you can use them. It should take from 30 minutes "
                u"to a few hours max. We will notify you as soon as it\u2019s ready."_s,
                u"Request training"_s};
    case Album::Status::Pending:
        return {u"In progress"_s, u"\u23F3"_s, u"Your album is almost album ready"_s,
                u"We are training your images before you can use them. It should take from 30 minutes to a "
                u"few hours max. We will notify you as soon as it\u2019s ready. This is because we train the AI "
                u"model specifically on your images, and it's a very GPU intensive process."_s,
                QString()};
    case Album::Status::Trained:
        return {u"Ready"_s, u"\U0001F389"_s, u"Congrats, you album is ready!"_s,
                u"It's show time. Please select a theme to generate amazing images."_s, QString()};
    case Album::Status::Failed:
        return {u"Failed"_s, u"\U0001F622"_s, u"Sorry, this album could not complete training"_s,
                u"Please wait a little bit then try again. You can contact support if it fails multiple times."_s,
                u"Retry training"_s};
    }
    return {};
}

void AlbumDetailsMV::setAlbum(std::optional<Album> album)
{
    if (m_album == album)
        return;
    m_album = std::move(album);
    Q_EMIT albumChanged();
}

QVariant AlbumDetailsMV::albumValue() const
{
    return m_album ? QVariant::fromValue(*m_album) : QVariant();
}

void AlbumDetailsMV::setAlbumValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Album>())
        setAlbum(value.value<Album>());
    else
        setAlbum(std::nullopt);
}

std::optional<AlbumDetailsMV::StatusTexts> AlbumDetailsMV::currentTexts() const
{
    if (!m_album)
        return std::nullopt;
    return statusTexts(m_album->status);
}

QString AlbumDetailsMV::badgeText() const { return m_album ? currentTexts()->badge : QString(); }
QString AlbumDetailsMV::emoji() const { return m_album ? currentTexts()->emoji : QString(); }
QString AlbumDetailsMV::statusTitle() const { return m_album ? currentTexts()->title : QString(); }
QString AlbumDetailsMV::statusMessage() const { return m_album ? currentTexts()->message : QString(); }
QString AlbumDetailsMV::trainingButtonText() const { return m_album ? currentTexts()->trainingButton : QString(); }

bool AlbumDetailsMV::showsTrainingArea() const
{
    return m_album && (m_album->status == Album::Status::New || m_album->status == Album::Status::Failed);
}

bool AlbumDetailsMV::showsSupportLink() const { return m_album && m_album->status == Album::Status::Failed; }
bool AlbumDetailsMV::showsBrowseThemes() const { return m_album && m_album->status == Album::Status::Trained; }
bool AlbumDetailsMV::showsPhotos() const { return m_album && m_album->hasImageUrls(); }
QList<QUrl> AlbumDetailsMV::images() const { return m_album ? m_album->imageURLs() : QList<QUrl>(); }

bool AlbumDetailsMV::showsNotificationButton() const
{
    return notificationsNotAuthorized();
}

void AlbumDetailsMV::appeared()
{
    if (!m_album || !manager())
        return;
    m_cancellables.clear();
    // The set is ours and dies with us, so the sink may hold `this`.
    m_cancellables.insert(manager()->albumDocument(m_album->id).sink(
        [this](const std::optional<Album> &album) {
            if (album)
                setAlbum(*album);
        },
        [](const Reactive::Completion &) {
            // A failed listener counts as one absent value: the last album stays on screen.
        }));
    Q_EMIT subscriptionCountChanged();
}

void AlbumDetailsMV::disappeared()
{
    if (m_cancellables.isEmpty())
        return;
    m_cancellables.clear();
    Q_EMIT subscriptionCountChanged();
}

void AlbumDetailsMV::requestTraining()
{
    if (m_trainingRequested)
        return;
    setTrainingRequested(true);
    if (!m_album || !manager()) {
        setTrainingRequested(false);
        return;
    }
    runTrainingRequest(*m_album);
}

QCoro::Task<> AlbumDetailsMV::runTrainingRequest(Album album)
{
    QPointer self(this);
    // The request outlives the screen: closing it while the quota is checked still sends what
    // the user tapped, so everything the task needs after its first wait is held here.
    QPointer<BrivelManager> hub = manager();
    QPointer<AnalyticsManager> analytics = this->analytics();
    try {
        const QuotaAnswer answer = co_await checkTrainingQuota(hub, m_quotaWait);
        if (!hub) {
            if (self)
                setTrainingRequested(false);
            co_return;
        }
        switch (answer) {
        case QuotaAnswer::Allowed: {
            if (analytics)
                analytics->logEvent(u"trainingRequest"_s);
            const bool sent = co_await hub->requestAlbumTraining(album.id, album.albumClass);
            if (!self)
                co_return;
            // A failed call is reported by the hub ("Error"); the album keeps its status.
            if (sent)
                markPending(album.id);
            break;
        }
        case QuotaAnswer::OverLimit:
            if (analytics)
                analytics->logEvent(u"trainingLimit"_s);
            if (!self)
                co_return;
            m_alertState->raise(BrivelAlert::trainingLimit(
                hub->weeklyTrainingLimit()));
            break;
        case QuotaAnswer::Unknown:
            if (!self)
                co_return;
            m_alertState->raise(BrivelAlert::unknown());
            break;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        qCWarning(lcAlbumDetails) << "requestTraining:" << error.what();
        m_alertState->raise(BrivelAlert::unknown());
    }
    setTrainingRequested(false);
}

void AlbumDetailsMV::markPending(const QString &albumId)
{
    // Only over the status the request started from: a snapshot that already moved the album
    // on (pending, trained) is newer than this guess.
    if (!m_album || m_album->id != albumId
        || (m_album->status != Album::Status::New && m_album->status != Album::Status::Failed))
        return;
    Album pending = *m_album;
    pending.status = Album::Status::Pending;
    setAlbum(std::move(pending));
}

void AlbumDetailsMV::enableNotifications()
{
    askForNotifications();
}

void AlbumDetailsMV::contactSupport()
{
    if (m_album)
        openSupportMail(u"album"_s, m_album->id);
}

void AlbumDetailsMV::setTrainingRequested(bool requested)
{
    if (m_trainingRequested == requested)
        return;
    m_trainingRequested = requested;
    Q_EMIT trainingRequestedChanged();
}
