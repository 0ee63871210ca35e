#pragma once

#include "Core/Presentation/ScreenViewModel.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AdjustManager;
class StoreReview;
Q_MOC_INCLUDE("Core/Managers/AdjustManager.h")
Q_MOC_INCLUDE("Platform/Store/StoreReview.h")

/// What presenting onboarding does: marks the user onboarded at once, asks for tracking
/// permission 0.5 s later and for a store rating 0.5 s after that, unless the running version is
/// in review. One presentation does this once: the screen, and this model with it, is made anew
/// for each, and its later appearances (the window restored, a cover above it closed) do nothing.
/// The delayed steps run on the attribution manager's timers, so they still run after the
/// screen has closed.
class OnboardingViewMV : public ScreenViewModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The attribution manager, which asks for tracking permission and runs the delayed steps.
    Q_PROPERTY(AdjustManager *adManager READ adManager WRITE setAdManager NOTIFY adManagerChanged)
    /// The store's review request.
    Q_PROPERTY(StoreReview *requestReview READ requestReview WRITE setRequestReview NOTIFY requestReviewChanged)

public:
    /// Delay of the tracking request after appearance, and of the review request after that.
    static constexpr int stepDelayMs = 500;

    explicit OnboardingViewMV(QObject *parent = nullptr);

    [[nodiscard]] AdjustManager *adManager() const;
    void setAdManager(AdjustManager *manager);
    [[nodiscard]] StoreReview *requestReview() const;
    void setRequestReview(StoreReview *review);

    /// Only the screen's first appearance starts the steps.
    void appeared() override;

Q_SIGNALS:
    void adManagerChanged();
    void requestReviewChanged();

private:
    QPointer<AdjustManager> m_adManager;
    QPointer<StoreReview> m_requestReview;
    bool m_started = false;
};
