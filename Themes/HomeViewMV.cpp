/*
 * Keeps the Home tab in step with the hub returned by manager(). The chips are rebuilt from a
 * fixed featured row followed by the hub's collections. The theme list either follows the hub's
 * featured themes live or holds a snapshot of its filtered themes. A chip tap bumps a tap counter,
 * renews the list and, for a collection, starts an asynchronous load tagged with that count; the
 * result is applied only if the count, the screen and the hub are all unchanged when it returns. A
 * new manager reconnects the collections signal and rebuilds both lists.
 */
#include "Themes/HomeViewMV.h"

#include "BuildSettings.h"
#include "Core/Flavour/Flavour.h"
#include "Core/Hub/BrivelManager.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Core/Managers/LinkOpener.h"
#include "Core/Services/UserDefaultsService.h"
#include "Themes/ThemeTexts.h"

#include <QLoggingCategory>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcHome, "brivel.themes.home")

const QString featuredId = QString::fromUtf16(HomeViewMV::featuredFilterId);

// One menu entry as the {text, key} map that menuActions returns; chooseMenuAction later receives
// its key.
QVariantMap entry(const QString &text, const QString &key)
{
    return {{u"text"_s, text}, {u"key"_s, key}};
}

} // namespace

// Starts on the featured chip, and the chips are built at once, so Featured is listed even before
// any manager is set.
HomeViewMV::HomeViewMV(QObject *parent)
    : ScreenViewModel(parent)
    , m_selectedId(featuredId)
{
    connect(this, &ScreenViewModel::managerChanged, this, &HomeViewMV::followManager);
    updateFilters();
}

HomeViewMV::~HomeViewMV() = default;

void HomeViewMV::followManager()
{
    // The old connection goes first, so a replaced hub's collectionsChanged no longer rebuilds the
    // chips.
    disconnect(m_collectionsConnection);
    if (manager())
        m_collectionsConnection = connect(manager(), &BrivelManager::collectionsChanged, this, &HomeViewMV::updateFilters);
    // Both lists are rebuilt at once because the new hub may already hold collections and themes
    // that no later signal announces.
    updateFilters();
    showSelection();
}

void HomeViewMV::setOnboardingPresented(bool presented)
{
    if (m_onboardingPresented == presented)
        return;
    m_onboardingPresented = presented;
    Q_EMIT onboardingPresentedChanged();
}

QString HomeViewMV::title() const { return tr("Choose your theme"); }

QString HomeViewMV::appName() const { return localizedString(u"app_name"_s); }

QString HomeViewMV::waitingText() const { return tr("Please wait just a little longer while we retrieve our themes"); }

void HomeViewMV::appeared()
{
    // Guarded so that repeated appearances emit isViewDisplayedChanged only on the actual change.
    if (!m_displayed) {
        m_displayed = true;
        Q_EMIT isViewDisplayedChanged();
    }
    // Re-read on every appearance, so onboarding opens whenever the stored flag says the user is
    // not onboarded.
    if (manager())
        setOnboardingPresented(!manager()->userDefaultsService().isUserOnboarded());
    updateFilters();
}

void HomeViewMV::disappeared()
{
    if (!m_displayed)
        return;
    m_displayed = false;
    Q_EMIT isViewDisplayedChanged();
}

void HomeViewMV::selectFilter(const QString &filterId)
{
    // The counter grows on every tap, even a repeat of the selected chip. For example, tapping
    // chip A (count 1) and then A again (count 2) leaves only the second load able to apply its
    // result.
    const quint64 selection = ++m_selection;
    if (m_selectedId != filterId) {
        m_selectedId = filterId;
        Q_EMIT selectedFilterChanged();
    }
    // For a collection, the list shows the hub's last filtered themes until this load returns and
    // renews the list a second time.
    showSelection();
    renewList();
    // Featured needs no load, since its list follows the hub's featured themes.
    if (!isFeatured() && manager())
        loadCollection(filterId, selection);
}

QString HomeViewMV::filterTitle(const QString &name) const { return ThemeTexts::capitalizedWords(name); }

void HomeViewMV::menuTapped() { logEvent(u"menu"_s); }

QVariantList HomeViewMV::menuActions() const
{
    QVariantList entries;
    // Without a manager, the rate entry is offered, since nothing records that the user was
    // already asked.
    if (!manager() || !manager()->userDefaultsService().alreadyAskToRate())
        entries.append(entry(tr("\u2B50\uFE0F Rate the app"), u"rate"_s));
    entries.append(entry(tr("See Onboarding"), u"onboarding"_s));
    if (privacyURL())
        entries.append(entry(tr("Privacy Policy"), u"privacy"_s));
    if (termsURL())
        entries.append(entry(tr("Terms of use"), u"terms"_s));
    entries.append(entry(tr("Contact us"), u"contact"_s));
    return entries;
}

void HomeViewMV::chooseMenuAction(const QString &key)
{
    if (key == u"rate") {
        logEvent(u"rateUs"_s);
        const QUrl page = writeReviewUrl();
        // An invalid store address gives an empty URL, which opens nothing.
        if (linkOpener() && !page.isEmpty())
            linkOpener()->open(page);
    } else if (key == u"onboarding") {
        setOnboardingPresented(true);
    } else if (key == u"privacy" || key == u"terms") {
        const std::optional<QUrl> page = key == u"privacy" ? privacyURL() : termsURL();
        if (linkOpener() && page)
            linkOpener()->open(*page);
    } else if (key == u"contact") {
        logEvent(u"contactUs"_s);
        if (linkOpener())
            linkOpener()->openSupportMail();
    }
}

QUrl HomeViewMV::writeReviewUrl()
{
    const QString host = QStringView(BuildSettings::appStoreHost).toString();
    // Host, the flavour's store id and the write-review action are joined, and a string that fails
    // strict parsing yields an empty QUrl.
    return parseUrlStrictly(u"https://"_s + host + u"/app/id"_s + appStoreId() + u"?action=write-review"_s)
        .value_or(QUrl());
}

void HomeViewMV::updateFilters()
{
    // The featured row always comes first. The hub's collections follow in their own order, or
    // none while the hub has not published them.
    QList<Collection> rows{Collection{std::nullopt, featuredId, featuredId, false, 0}};
    if (manager() && manager()->collections())
        rows.append(*manager()->collections());
    m_filters.setRecords(std::move(rows));
}

void HomeViewMV::showSelection()
{
    if (!manager()) {
        // With no hub, the list stops following and becomes absent, which the screen shows as the
        // waiting text.
        m_themes.stopFollowing();
        m_themes.setRecords(std::nullopt);
    } else if (isFeatured()) {
        m_themes.follow(manager(), &BrivelManager::featuredThemes, &BrivelManager::featuredThemesChanged);
    } else {
        // Until the collection's themes arrive, the ones loaded last stay.
        m_themes.stopFollowing();
        m_themes.setRecords(manager()->filteredThemes());
    }
}

void HomeViewMV::renewList()
{
    // The identity only grows; each increase tells the screen through listRenewed to scroll to the
    // top.
    ++m_listIdentity;
    Q_EMIT listRenewed();
}

void HomeViewMV::logEvent(const QString &name)
{
    if (analytics())
        analytics()->logEvent(name);
}

bool HomeViewMV::isFeatured() const { return m_selectedId == featuredId; }

QCoro::Task<> HomeViewMV::loadCollection(QString collectionId, quint64 selection)
{
    // Guarded pointers, because the screen or the hub may be destroyed while the load is awaited.
    QPointer self(this);
    QPointer<BrivelManager> hub = manager();
    try {
        co_await hub->updateFilteredThemes(collectionId);
    } catch (const std::exception &error) {
        // The hub reports its own failures; this only keeps a stray one from being lost.
        qCWarning(lcHome) << "Loading a collection failed:" << error.what();
    }
    // A later tap (another chip, Featured, or the same chip again) owns the list now.
    if (!self || !hub || selection != m_selection || hub != manager())
        co_return;
    // Also reached after a caught failure, in which case the list takes whatever filtered themes
    // the hub holds then.
    m_themes.setRecords(hub->filteredThemes());
    renewList();
}
