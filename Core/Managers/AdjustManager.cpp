/*
 * Wires the attribution client to the app. start sets the signed-in user as a partner parameter,
 * starts the client with the flavour's token in production mode, then requests the install's id.
 * askForAdid publishes that id through m_adjustId and announces it with adjustIdAssigned, and each
 * attribution change requests the id again.
 */
#include "Core/Managers/AdjustManager.h"

#include "Core/Flavour/Flavour.h"
#include "Core/Services/AuthenticationService.h"
#include "Platform/Telemetry/TrackingAuthorization.h"

#include <QPointer>

using namespace Qt::StringLiterals;

AdjustManager::AdjustManager(AuthenticationService &authenticationService, AttributionClient &attribution,
                             TrackingAuthorization &tracking, QObject *parent)
    : QObject(parent)
    , m_authenticationService(authenticationService)
    , m_attribution(attribution)
    , m_tracking(tracking)
{
}

void AdjustManager::start()
{
    if (const auto userId = m_authenticationService.userId())
        m_attribution.addGlobalPartnerParameter(u"USER_ID"_s, *userId);
    m_attribution.start({adjustAppToken(), u"production"_s, this});
    askForAdid();
}

void AdjustManager::askForAdid()
{
    // The callback may run after the manager is gone; an absent id leaves the published value as
    // it was.
    QPointer self(this);
    m_attribution.requestAdid([self](std::optional<QString> adid) {
        if (!self || !adid)
            return;
        self->m_adjustId.send(adid);
        Q_EMIT self->adjustIdAssigned();
    });
}

void AdjustManager::requestTrackingAuthorization()
{
    m_tracking.requestAuthorization([](TrackingAuthorization::Status) {});
}

void AdjustManager::attributionChanged(const QVariantMap &)
{
    askForAdid();
}
