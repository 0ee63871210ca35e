#pragma once

#include "Core/Hub/QuotaCheck.h"
#include "Core/Models/Generation.h"
#include "Core/Models/Theme.h"
#include "Core/Presentation/ViewContext.h"
#include "Core/Presentation/ScreenViewModel.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <chrono>
#include <optional>

class AlbumListModel;
class BrivelAlertState;
Q_MOC_INCLUDE("Core/Lists/AlbumListModel.h")
Q_MOC_INCLUDE("Look/BrivelAlertState.h")

/// The album selection for a theme: lists the user's trained albums (the hub's order, newest
/// first, live), and on a tap checks the weekly generation quota and asks the hub for a
/// generation of the theme from that album. States: choosing, requesting (one request at a
/// time; taps meanwhile do nothing), presenting (the returned generation), or back to choosing
/// with an alert: "Max weekly generations reached" over the quota (its button closes the
/// screen), "Oops" when the quota cannot be told or no generation came back without the hub
/// having reported why (a refusal the hub reports shows as its "Error" alert alone).
/// The "generationRequest" and "generationLimit" events go to analytics; "Go to albums" writes
/// the "selectedTab" setting that the notification manager holds.
class SelectPetViewMV : public ScreenViewModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The theme to generate; an empty Theme while none was given.
    Q_PROPERTY(Theme theme READ theme WRITE setTheme NOTIFY themeChanged)
    /// The album cards' context: a selection for the theme.
    Q_PROPERTY(ViewContext cardContext READ cardContext NOTIFY themeChanged)
    /// The trained albums; not `loaded` while the hub has not published the user's albums.
    Q_PROPERTY(AlbumListModel *albums READ albums CONSTANT)
    /// True from a tap until the request ends (kept while the generation is presented).
    Q_PROPERTY(bool generationRequested READ generationRequested NOTIFY generationRequestedChanged)
    /// The generation the hub returned, while it is presented; an empty Generation otherwise.
    Q_PROPERTY(Generation generation READ generation NOTIFY generationChanged)
    /// True while a returned generation is held.
    Q_PROPERTY(bool hasGeneration READ hasGeneration NOTIFY generationChanged)
    /// True while the generation screen is to be shown: from the return of the request, or from
    /// the screen's next appearance when it was not on screen then, until that screen closes.
    Q_PROPERTY(bool presentsGeneration READ presentsGeneration NOTIFY presentsGenerationChanged)
    /// The screen's alert.
    Q_PROPERTY(BrivelAlertState *alertState READ alertState CONSTANT)

public:
    explicit SelectPetViewMV(QObject *parent = nullptr);
    ~SelectPetViewMV() override;

    [[nodiscard]] Theme theme() const { return m_theme.value_or(Theme()); }
    [[nodiscard]] ViewContext cardContext() const;
    void setTheme(const Theme &theme);
    [[nodiscard]] AlbumListModel *albums() const { return m_albums; }
    [[nodiscard]] bool generationRequested() const { return m_generationRequested; }
    [[nodiscard]] Generation generation() const { return m_generation.value_or(Generation()); }
    [[nodiscard]] bool hasGeneration() const { return m_generation.has_value(); }
    [[nodiscard]] bool presentsGeneration() const { return m_presentsGeneration; }
    [[nodiscard]] BrivelAlertState *alertState() const { return m_alertState; }
    /// How long the quota check waits for the user's generations to load (`quotaWait` unless set).
    void setQuotaWait(std::chrono::milliseconds wait) { m_quotaWait = wait; }

    /// A tap on the trained album `albumId`: ignored while a request runs, without a theme, or
    /// for an album that is not listed.
    Q_INVOKABLE void requestGeneration(const QString &albumId);
    /// "Go to albums": selects the Albums tab; nothing else changes.
    Q_INVOKABLE void goToAlbums();
    /// The alert's button was pressed: after the quota alert the screen closes.
    Q_INVOKABLE void alertAnswered();
    /// The generation screen closed: back to choosing.
    Q_INVOKABLE void generationDismissed();
    /// A generation that returned while the screen was away (another tab, a cover above) is
    /// presented on its next appearance.
    void appeared() override;
    void disappeared() override;

Q_SIGNALS:
    void themeChanged();
    void generationRequestedChanged();
    void generationChanged();
    void presentsGenerationChanged();
    /// The screen is to close (the quota alert was answered).
    void dismissRequested();

private:
    QCoro::Task<> runRequest(QString albumId, QString themeId);
    void followManager();
    void showTrainedAlbums();
    void setOnScreen(bool onScreen);
    void setGenerationRequested(bool requested);
    void setGeneration(std::optional<Generation> generation);
    void updatePresentation();
    void logEvent(const QString &name) const;

    QMetaObject::Connection m_albumsConnection;
    std::optional<Theme> m_theme;
    AlbumListModel *m_albums;
    BrivelAlertState *m_alertState;
    bool m_generationRequested = false;
    std::optional<Generation> m_generation;
    bool m_onScreen = false;
    bool m_presentsGeneration = false;
    std::chrono::milliseconds m_quotaWait = quotaWait;
};
