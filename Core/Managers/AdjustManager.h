#pragma once

#include "Platform/Reactive/Publisher.h"
#include "Platform/Telemetry/AttributionClient.h"

#include <QObject>

#include <optional>

class AuthenticationService;
class TrackingAuthorization;

/// Connects the app to the attribution service: starts it with the flavour's app token and the
/// signed-in user as a partner parameter, publishes the install's attribution id, and asks for
/// tracking permission on onboarding's behalf.
class AdjustManager : public QObject, public AttributionDelegate
{
    Q_OBJECT

public:
    /// Every argument must outlive the manager.
    AdjustManager(AuthenticationService &authenticationService, AttributionClient &attribution,
                  TrackingAuthorization &tracking, QObject *parent = nullptr);

    [[nodiscard]] const std::optional<QString> &adjustId() const { return m_adjustId.value(); }
    [[nodiscard]] Reactive::Publisher<std::optional<QString>> adjustIdPublisher() const { return m_adjustId.publisher(); }

    /// Starts the attribution service once per process.
    Q_INVOKABLE void start();
    /// One tracking-permission request; its answer is not used.
    Q_INVOKABLE void requestTrackingAuthorization();
    void attributionChanged(const QVariantMap &attribution) override;

Q_SIGNALS:
    void adjustIdAssigned();

private:
    void askForAdid();

    AuthenticationService &m_authenticationService;
    AttributionClient &m_attribution;
    TrackingAuthorization &m_tracking;
    Reactive::CurrentValueSubject<std::optional<QString>> m_adjustId{std::nullopt};
};
