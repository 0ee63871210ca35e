/*
 * Backs the album details screen: holds at most one album, derives its texts, photos and button
 * visibility from the album's status, follows the album's live document, and sends training
 * requests. requestTraining raises the trainingRequested flag, then runTrainingRequest checks the
 * weekly quota, asks the hub to train and clears the flag at its end; a successful send marks the
 * album pending locally until a snapshot arrives.
 */
#include "Results/AlbumDetailsMV.h"

#include "Core/Hub/BrivelManager.h"
#include "Core/Hub/QuotaCheck.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Look/BrivelAlertState.h"
#include "Results/ResultsLog.h"

using namespace Qt::StringLiterals;

AlbumDetailsMV::AlbumDetailsMV(QObject *parent)
    : StatusScreenViewModel(parent)
{
    // statusTexts and photos depend on the album, so each album change is re-announced as a status
    // change.
    connect(this, &AlbumDetailsMV::albumChanged, this, &StatusScreenViewModel::statusChanged);
}

AlbumDetailsMV::~AlbumDetailsMV() = default;

AlbumDetailsMV::StatusTexts AlbumDetailsMV::statusTexts(Album::Status status)
{
    switch (status) {
    case Album::Status::New:
        return {u"New"_s, u"\U0001F4AF"_s, u"Almost there"_s,
                u"We just need to train your images before you can use them. It should take from 30 minutes "
                u"to a few hours max. We will notify you as soon as it\u2019s ready."_s};
    case Album::Status::Pending:
        return {u"In progress"_s, u"\u23F3"_s, u"Your album is almost album ready"_s,
                u"We are training your images before you can use them. It should take from 30 minutes to a "
                u"few hours max. We will notify you as soon as it\u2019s ready. This is because we train the AI "
                u"model specifically on your images, and it's a very GPU intensive process."_s};
    case Album::Status::Trained:
        return {u"Ready"_s, u"\U0001F389"_s, u"Congrats, you album is ready!"_s,
                u"It's show time. Please select a theme to generate amazing images."_s};
    case Album::Status::Failed:
        return {u"Failed"_s, u"\U0001F622"_s, u"Sorry, this album could not complete training"_s,
                u"Please wait a little bit then try again. You can contact support if it fails multiple times."_s};
    }
    // Reached only for a value outside the enum; the screen then gets empty texts.
    return {};
}

QString AlbumDetailsMV::trainingButtonText(Album::Status status)
{
    switch (status) {
    case Album::Status::New: return u"Request training"_s;
    case Album::Status::Failed: return u"Retry training"_s;
    case Album::Status::Pending:
    case Album::Status::Trained: break;
    }
    return {};
}

void AlbumDetailsMV::setAlbum(const Album &album)
{
    // A stored album always has an id: one without stands for none (QML cannot pass null).
    std::optional<Album> next = album.id.isEmpty() ? std::nullopt : std::optional<Album>(album);
    // Equal albums, or none replacing none, emit nothing.
    if (m_album == next)
        return;
    m_album = std::move(next);
    Q_EMIT albumChanged();
}

AlbumDetailsMV::StatusTexts AlbumDetailsMV::statusTexts() const
{
    return m_album ? statusTexts(m_album->status) : StatusTexts();
}

std::optional<QList<QUrl>> AlbumDetailsMV::photos() const
{
    // No album, or an album without image addresses, gives no list at all.
    if (!m_album || !m_album->hasImageUrls())
        return std::nullopt;
    return m_album->imageURLs();
}

QString AlbumDetailsMV::trainingButtonText() const
{
    return m_album ? trainingButtonText(m_album->status) : QString();
}

bool AlbumDetailsMV::showsTrainingArea() const
{
    return m_album && (m_album->status == Album::Status::New || m_album->status == Album::Status::Failed);
}

bool AlbumDetailsMV::showsSupportLink() const { return m_album && m_album->status == Album::Status::Failed; }
bool AlbumDetailsMV::showsBrowseThemes() const { return m_album && m_album->status == Album::Status::Trained; }

void AlbumDetailsMV::appeared()
{
    if (!m_album || !manager())
        return;
    // Each snapshot goes through setAlbum, so an unchanged one emits nothing.
    follow<Album>(manager()->albumDocument(m_album->id), [this](const Album &album) { setAlbum(album); });
}

void AlbumDetailsMV::requestTraining()
{
    // The flag is raised before any check so repeated taps while a request runs are ignored;
    // without an album or hub it drops at once so the spinner never sticks.
    if (m_trainingRequested)
        return;
    setTrainingRequested(true);
    if (!m_album || !manager()) {
        setTrainingRequested(false);
        return;
    }
    // Started without awaiting; the task runs up to its first wait and then continues from the
    // event loop.
    runTrainingRequest(*m_album);
}

QCoro::Task<> AlbumDetailsMV::runTrainingRequest(Album album)
{
    // Guards every later touch of this object, which may be destroyed while the task waits.
    QPointer self(this);
    // The request outlives the screen: closing it while the quota is checked still sends what
    // the user tapped, so everything the task needs after its first wait is held here.
    QPointer<BrivelManager> hub = manager();
    QPointer<AnalyticsManager> analytics = this->analytics();
    try {
        const QuotaAnswer answer = co_await checkTrainingQuota(hub, quotaWaitTime());
        // Hub gone during the check: nothing is sent.
        if (!hub) {
            if (self)
                setTrainingRequested(false);
            co_return;
        }
        switch (answer) {
        case QuotaAnswer::Allowed: {
            if (analytics)
                analytics->logEvent(u"trainingRequest"_s);
            // Uses the album as copied at tap time, not any later snapshot.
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
            // The limit is read from the hub checked above; no wait lies between.
            alertState()->raise(BrivelAlert::trainingLimit(
                hub->weeklyTrainingLimit()));
            break;
        case QuotaAnswer::Unknown:
            if (!self)
                co_return;
            alertState()->raise(BrivelAlert::unknown());
            break;
        }
    } catch (const std::exception &error) {
        // An exception from the quota check or the request ends in the generic alert.
        if (!self)
            co_return;
        qCWarning(lcAlbumDetails) << "requestTraining:" << error.what();
        alertState()->raise(BrivelAlert::unknown());
    }
    // Reached by every path that did not return early while this object was gone.
    setTrainingRequested(false);
}

// Example: an album still New when the request succeeds becomes Pending here; if a snapshot
// already brought Pending or Trained, or another album is shown, nothing changes.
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

void AlbumDetailsMV::contactSupport()
{
    // Without an album no mail is opened.
    if (m_album)
        openSupportMail(u"album"_s, m_album->id);
}

void AlbumDetailsMV::setTrainingRequested(bool requested)
{
    // Emits only on a real change.
    if (m_trainingRequested == requested)
        return;
    m_trainingRequested = requested;
    Q_EMIT trainingRequestedChanged();
}
