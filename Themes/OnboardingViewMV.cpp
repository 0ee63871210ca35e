/*
 * Runs onboarding's side effects once per model. The first appearance marks the user onboarded
 * and, when an attribution manager is set, chains the tracking request and the review request on
 * that manager's timers.
 */
#include "Themes/OnboardingViewMV.h"

#include "Core/Hub/BrivelManager.h"
#include "Core/Managers/AdjustManager.h"
#include "Core/Services/UserDefaultsService.h"
#include "Platform/Store/StoreReview.h"

#include <QTimer>

OnboardingViewMV::OnboardingViewMV(QObject *parent)
    : ScreenViewModel(parent)
{}

AdjustManager *OnboardingViewMV::adManager() const { return m_adManager; }
StoreReview *OnboardingViewMV::requestReview() const { return m_requestReview; }

void OnboardingViewMV::setAdManager(AdjustManager *manager)
{
    if (m_adManager == manager)
        return;
    m_adManager = manager;
    Q_EMIT adManagerChanged();
}

void OnboardingViewMV::setRequestReview(StoreReview *review)
{
    if (m_requestReview == review)
        return;
    m_requestReview = review;
    Q_EMIT requestReviewChanged();
}

void OnboardingViewMV::appeared()
{
    if (m_started)
        return;
    m_started = true;
    // The steps keep their own copies: the screen may be gone when they run.
    if (m_adManager) {
        const QPointer<AdjustManager> adManager = m_adManager;
        const QPointer<BrivelManager> hub = manager();
        const QPointer<StoreReview> review = m_requestReview;
        // adManager is the timer's context object: if it is destroyed first, the tracking step is
        // dropped and the review step is never scheduled.
        QTimer::singleShot(stepDelayMs, adManager, [adManager, hub, review] {
            adManager->requestTrackingAuthorization();
            QTimer::singleShot(stepDelayMs, adManager, [hub, review] {
                // A hub that is gone does not block the review; only a hub reporting the version
                // in review does.
                if (hub && hub->isVersionInReview())
                    return;
                if (review)
                    review->requestReview();
            });
        });
    }
    if (manager())
        manager()->userDefaultsService().setUserOnboarded(true);
}
