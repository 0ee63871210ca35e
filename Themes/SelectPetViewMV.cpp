/*
 * Turns an album tap into a single generation request and its outcome. requestGeneration validates
 * the tap and sets the requested flag. runRequest then checks the weekly quota, sends the request
 * to the hub, and either stores the returned generation or clears the flag and raises an alert.
 * The album list is rebuilt from the hub's user albums on each userAlbumsChanged and keeps only
 * trained albums. Whether the generation cover shows is derived from the held generation, the
 * on-screen flag and the previous presentation state.
 */
#include "Themes/SelectPetViewMV.h"

#include "Core/Hub/BrivelManager.h"
#include "Core/Hub/QuotaCheck.h"
#include "Core/Lists/AlbumListModel.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Core/Managers/NotificationManager.h"
#include "Core/Managers/TabItems.h"
#include "Core/Presentation/BrivelAlert.h"
#include "Look/BrivelAlertState.h"
#include "Orbanix/Logger.h"

using namespace Qt::StringLiterals;

SelectPetViewMV::SelectPetViewMV(QObject *parent)
    : ScreenViewModel(parent)
    , m_albums(new AlbumListModel(this))
    , m_alertState(new BrivelAlertState(this))
{
    connect(this, &ScreenViewModel::managerChanged, this, &SelectPetViewMV::followManager);
}

SelectPetViewMV::~SelectPetViewMV() = default;

void SelectPetViewMV::followManager()
{
    disconnect(m_albumsConnection);
    if (manager())
        m_albumsConnection = connect(manager(), &BrivelManager::userAlbumsChanged, this, &SelectPetViewMV::showTrainedAlbums);
    showTrainedAlbums();
}

ViewContext SelectPetViewMV::cardContext() const
{
    // With no theme set, the context is built from a default Theme.
    return ViewContext::selection(m_theme.value_or(Theme()));
}

void SelectPetViewMV::setTheme(const Theme &theme)
{
    if (m_theme == theme)
        return;
    m_theme = theme;
    Q_EMIT themeChanged();
}

void SelectPetViewMV::showTrainedAlbums()
{
    // No hub, or user albums not yet published: the list becomes absent rather than empty, so the
    // screen can tell loading apart from having no trained albums.
    if (!manager() || !manager()->userAlbums()) {
        m_albums->setRecords(std::nullopt);
        return;
    }
    QList<Album> trained;
    // Hub order is kept and only trained albums pass. For example, albums [trained, training,
    // trained] give two rows.
    for (const Album &album : *manager()->userAlbums()) {
        if (album.status == Album::Status::Trained)
            trained.append(album);
    }
    m_albums->setRecords(std::move(trained));
}

void SelectPetViewMV::setGenerationRequested(bool requested)
{
    // std::exchange returns the old value, so the signal fires only on a real change.
    if (std::exchange(m_generationRequested, requested) != requested)
        Q_EMIT generationRequestedChanged();
}

void SelectPetViewMV::setGeneration(std::optional<Generation> generation)
{
    m_generation = std::move(generation);
    // The value first: the cover reads it when it opens.
    Q_EMIT generationChanged();
    updatePresentation();
}

void SelectPetViewMV::updatePresentation()
{
    // Once up, the cover stays while it hides this screen; it opens only over this screen.
    const bool presents = m_generation && (m_presentsGeneration || m_onScreen);
    if (std::exchange(m_presentsGeneration, presents) != presents)
        Q_EMIT presentsGenerationChanged();
}

void SelectPetViewMV::appeared() { setOnScreen(true); }
void SelectPetViewMV::disappeared() { setOnScreen(false); }

void SelectPetViewMV::setOnScreen(bool onScreen)
{
    m_onScreen = onScreen;
    updatePresentation();
}

void SelectPetViewMV::requestGeneration(const QString &albumId)
{
    // rowOf gives a negative row for an album missing from the trained list.
    if (m_generationRequested || !manager() || !m_theme || m_albums->rowOf(albumId) < 0)
        return;
    // Set in the tap itself, so a second tap before the task runs does nothing.
    setGenerationRequested(true);
    // The theme id is copied now, so a later setTheme does not change this request.
    runRequest(albumId, m_theme->id);
}

QCoro::Task<> SelectPetViewMV::runRequest(QString albumId, QString themeId)
{
    QPointer self(this);
    // Leaving the screen does not stop the request: after the quota check it is sent with what
    // is held here, and only its outcome needs the screen.
    QPointer<BrivelManager> hub = manager();
    QPointer<AnalyticsManager> analytics = this->analytics();
    try {
        const QuotaAnswer answer = co_await checkGenerationQuota(hub, m_quotaWait);
        if (answer == QuotaAnswer::OverLimit) {
            if (analytics)
                analytics->logEvent(u"generationLimit"_s);
            // The event is logged even after the screen is gone; only the alert needs the screen.
            if (!self)
                co_return;
            // A hub destroyed during the check gives a limit of 0 in the alert.
            const qint64 limit = hub ? hub->weeklyGenerationLimit() : 0;
            m_alertState->raise(BrivelAlert::generationLimit(limit));
            setGenerationRequested(false);
            co_return;
        }
        // An unknown quota answer and a hub destroyed during the check both end in the generic
        // alert.
        if (answer == QuotaAnswer::Unknown || !hub) {
            if (!self)
                co_return;
            m_alertState->raise(BrivelAlert::unknown());
            setGenerationRequested(false);
            co_return;
        }
        if (analytics)
            analytics->logEvent(u"generationRequest"_s);
        // A failure the hub reports reaches the user as its "Error" alert; a second alert for it
        // would only repeat it.
        bool reported = false;
        const QMetaObject::Connection watch =
            connect(&hub->logger(), &Logger::alertErrorAssigned, hub.data(), [&reported] { reported = true; });
        const std::optional<Generation> result = co_await hub->requestAlbumGeneration(albumId, themeId);
        disconnect(watch);
        if (!self)
            co_return;
        if (result) {
            // The requested flag stays set while the generation is presented, so taps remain
            // ignored until generationDismissed.
            setGeneration(result);
            co_return;
        }
        setGenerationRequested(false);
        if (!reported)
            m_alertState->raise(BrivelAlert::unknown());
    } catch (...) {
        // Any exception from the quota check or the request ends like an unknown answer.
        if (!self)
            co_return;
        setGenerationRequested(false);
        m_alertState->raise(BrivelAlert::unknown());
    }
}

void SelectPetViewMV::goToAlbums()
{
    if (notifications())
        notifications()->setSelectedTab(rawValue(TabItems::albums));
}

void SelectPetViewMV::alertAnswered()
{
    // Only the quota alert closes the screen; any other alert leaves it open.
    if (m_alertState->alert() && m_alertState->alert()->kind() == BrivelAlert::Case::generationLimit)
        Q_EMIT dismissRequested();
}

void SelectPetViewMV::generationDismissed()
{
    // A dismissal with no generation held changes nothing, so it cannot reset a request still
    // running.
    if (!m_generation)
        return;
    // Clearing the generation drops presentsGeneration through updatePresentation; clearing the
    // flag then lets a new tap through.
    setGeneration(std::nullopt);
    setGenerationRequested(false);
}
