#pragma once

#include "Core/Lists/CollectionListModel.h"
#include "Core/Lists/ThemeListModel.h"
#include "Core/Presentation/ScreenViewModel.h"

#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

/// Runs the Home tab: the filter chips ("Featured", then the hub's collections in their order),
/// the selected chip, the themes it shows (the live featured themes, or the themes of the
/// selected collection once loaded), the onboarding decision on every appearance, and the menu
/// with its actions and events.
///
/// A chip tap renews the list (`listRenewed`: the screen scrolls it to its top); a collection
/// chip also asks the hub for that collection's themes and renews the list again when they
/// arrive. Only the latest selection's load is applied: a load that finishes after another chip
/// was tapped changes nothing on screen. The menu's events go to analytics, its pages and the
/// support mail to the link opener.
class HomeViewMV : public ScreenViewModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The chips in display order: the featured filter (id and name "featured") first, then one
    /// row per collection of the hub, in the feed's order.
    Q_PROPERTY(CollectionListModel *filters READ filters CONSTANT)
    /// The id of the selected chip ("featured" at first). It may name no chip: a collection that
    /// left the feed stays selected.
    Q_PROPERTY(QString selectedFilterId READ selectedFilterId NOTIFY selectedFilterChanged)
    /// The themes shown; none (absent or empty) shows the waiting text.
    Q_PROPERTY(ThemeListModel *themes READ themes CONSTANT)
    /// How many times the list was renewed; each renewal scrolls it to its top.
    Q_PROPERTY(int listIdentity READ listIdentity NOTIFY listRenewed)
    /// True from the screen's appearance to its disappearance.
    Q_PROPERTY(bool isViewDisplayed READ isViewDisplayed NOTIFY isViewDisplayedChanged)
    /// Whether onboarding is shown; the cover writes false back when it closes.
    Q_PROPERTY(bool onboardingPresented READ onboardingPresented WRITE setOnboardingPresented NOTIFY onboardingPresentedChanged)
    /// The large title, the name in the bar's centre and the text shown while there are no themes.
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(QString waitingText READ waitingText CONSTANT)

public:
    /// The id and name of the featured filter.
    static constexpr char16_t featuredFilterId[] = u"featured";

    explicit HomeViewMV(QObject *parent = nullptr);
    ~HomeViewMV() override;

    [[nodiscard]] CollectionListModel *filters() { return &m_filters; }
    [[nodiscard]] QString selectedFilterId() const { return m_selectedId; }
    [[nodiscard]] ThemeListModel *themes() { return &m_themes; }
    [[nodiscard]] int listIdentity() const { return m_listIdentity; }
    [[nodiscard]] bool isViewDisplayed() const { return m_displayed; }
    [[nodiscard]] bool onboardingPresented() const { return m_onboardingPresented; }
    void setOnboardingPresented(bool presented);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString appName() const;
    [[nodiscard]] QString waitingText() const;

    /// Onboarding opens unless the user is onboarded, and the chips are rebuilt.
    void appeared() override;
    void disappeared() override;
    /// A chip tap; a filter is selected by its id.
    Q_INVOKABLE void selectFilter(const QString &filterId);
    /// A chip's text: the name capitalised word by word.
    [[nodiscard]] Q_INVOKABLE QString filterTitle(const QString &name) const;

    /// The menu button was tapped: logs "menu".
    Q_INVOKABLE void menuTapped();
    /// The menu's entries, in order, as {text, key}: "⭐️ Rate the app" (unless already asked to
    /// rate), "See Onboarding", "Privacy Policy" and "Terms of use" (when their pages exist) and
    /// "Contact us".
    [[nodiscard]] Q_INVOKABLE QVariantList menuActions() const;
    /// Runs the entry with `key` ("rate", "onboarding", "privacy", "terms", "contact").
    Q_INVOKABLE void chooseMenuAction(const QString &key);

    /// The store's write-review page of the running flavour; empty when the address is invalid.
    [[nodiscard]] static QUrl writeReviewUrl();

Q_SIGNALS:
    void selectedFilterChanged();
    void listRenewed();
    void isViewDisplayedChanged();
    void onboardingPresentedChanged();

private:
    void followManager();
    void updateFilters();
    void showSelection();
    void renewList();
    void logEvent(const QString &name);
    QCoro::Task<> loadCollection(QString collectionId, quint64 selection);
    [[nodiscard]] bool isFeatured() const;

    QMetaObject::Connection m_collectionsConnection;
    CollectionListModel m_filters;
    ThemeListModel m_themes;
    QString m_selectedId;
    quint64 m_selection = 0; // counts chip taps; a load applies only for the latest one
    int m_listIdentity = 0;
    bool m_displayed = false;
    bool m_onboardingPresented = false;
};
