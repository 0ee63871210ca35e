#pragma once

// What the shell's Quick tests drive and read: the app itself and what lies beyond it.

#include "App/BrivelApp.h"
#include "Core/Flavour/Flavour.h"
#include "Core/Hub/BrivelManager.h"
#include "Core/Services/AuthenticationService.h"
#include "Core/Services/UserDefaultsService.h"
#include "tests/Support/RecordingAppPlatform.h"

#include <QElapsedTimer>
#include <QQuickItem>

/// What the QML tests drive and read (the `ShellFixtures` singleton): the app, and beyond it
/// settings, sign-in failures, pushes, the moments of the onboarding steps.
class ShellFixtures : public QObject
{
    Q_OBJECT
    /// The app the set-up built over the recording platform.
    Q_PROPERTY(BrivelApp *app READ app CONSTANT)
    /// Milliseconds since markTime() of each tracking and review request; -1 when none yet.
    Q_PROPERTY(int trackingRequestedAt READ trackingRequestedAt NOTIFY changed)
    Q_PROPERTY(int reviewRequestedAt READ reviewRequestedAt NOTIFY changed)
    Q_PROPERTY(int trackingRequests MEMBER m_trackingRequests NOTIFY changed)
    Q_PROPERTY(int reviewRequests MEMBER m_reviewRequests NOTIFY changed)
    /// The "selectedTab" setting.
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY changed)

public:
    ShellFixtures(RecordingAppPlatform &platform, BrivelApp &app)
        : m_platform(platform)
        , m_app(app)
    {
        connect(&platform.trackingAuthorization, &TrackingAuthorization::authorizationRequested, this, [this] {
            ++m_trackingRequests;
            m_trackingAt = m_clock.elapsed();
            Q_EMIT changed();
        });
        connect(&platform.review, &StoreReview::reviewRequested, this, [this] {
            ++m_reviewRequests;
            m_reviewAt = m_clock.elapsed();
            Q_EMIT changed();
        });
        connect(&platform.settings.standard(), &SettingsStore::valueChanged, this, &ShellFixtures::changed);
        m_clock.start();
    }

    [[nodiscard]] BrivelApp *app() const { return &m_app; }
    [[nodiscard]] int trackingRequestedAt() const { return m_trackingRequests ? int(m_trackingAt) : -1; }
    [[nodiscard]] int reviewRequestedAt() const { return m_reviewRequests ? int(m_reviewAt) : -1; }

    /// Starts the clock and forgets the requests seen so far.
    Q_INVOKABLE void markTime()
    {
        m_trackingRequests = m_reviewRequests = 0;
        m_clock.restart();
        Q_EMIT changed();
    }
    Q_INVOKABLE void setSelectedTab(const QVariant &value) { m_platform.settings.standard().setValue(QStringLiteral("selectedTab"), value); }
    [[nodiscard]] int selectedTab() const { return int(m_platform.settings.standard().integerValue(QStringLiteral("selectedTab"))); }
    /// A push that arrives while the app is in front.
    Q_INVOKABLE void deliverInFront(const QString &title, const QString &body, const QString &category)
    {
        m_platform.notifications.deliver(UserNotification{QStringLiteral("push-") + QString::number(++m_pushes),
                                                          QDateTime::currentDateTimeUtc(),
                                                          {title, body, category, {}}},
                                         true);
    }
    Q_INVOKABLE void clearSelectedTab() { m_platform.settings.standard().remove(QStringLiteral("selectedTab")); }
    Q_INVOKABLE void setUserOnboarded(bool value) { m_app.brivelManager()->userDefaultsService().setUserOnboarded(value); }
    /// "version_number_in_review": the running version, or another one.
    Q_INVOKABLE void setVersionInReview(bool inReview)
    {
        m_platform.remoteConfigClient.setActiveValues(
            {{QStringLiteral("version_number_in_review"), inReview ? shortVersion(Bundle::main()) : QStringLiteral("0.0.1")}});
    }
    /// The next sign-in fails with `description`; then asks the hub to sign in.
    Q_INVOKABLE void failSignIn(const QString &description)
    {
        m_platform.authClient.setCurrentUser(std::nullopt);
        m_app.brivelManager()->authenticationService().setUserId(std::nullopt);
        m_platform.authClient.failNextSignIn = ServiceError(description);
        m_app.brivelManager()->prepareUser();
    }
Q_SIGNALS:
    void changed();

private:
    RecordingAppPlatform &m_platform;
    BrivelApp &m_app;
    QElapsedTimer m_clock;
    qint64 m_trackingAt = 0;
    qint64 m_reviewAt = 0;
    int m_trackingRequests = 0;
    int m_reviewRequests = 0;
    int m_pushes = 0;
};
