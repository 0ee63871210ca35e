#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AdjustManager;
class BrivelManager;
class StoreReview;
Q_MOC_INCLUDE("Core/Hub/BrivelManager.h")
Q_MOC_INCLUDE("Core/Managers/AdjustManager.h")
Q_MOC_INCLUDE("Platform/Store/StoreReview.h")

/// What presenting onboarding does: marks the user onboarded at once, asks for tracking
/// permission 0.5 s later and for a store rating 0.5 s after that, unless the running version is
/// in review. One presentation does this once: the screen, and this model with it, is made anew
/// for each, and its later appearances (the window restored, a cover above it closed) do nothing.
/// The delayed steps run on the attribution manager's timers, so they still run after the
/// screen has closed.
class OnboardingViewMV : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrivelManager *manager READ manager WRITE setManager NOTIFY managersChanged)
    Q_PROPERTY(AdjustManager *adManager READ adManager WRITE setAdManager NOTIFY managersChanged)
    /// The store's review request.
    Q_PROPERTY(StoreReview *requestReview READ requestReview WRITE setRequestReview NOTIFY managersChanged)

public:
    /// Delay of the tracking request after appearance, and of the review request after that.
    static constexpr int stepDelayMs = 500;

    explicit OnboardingViewMV(QObject *parent = nullptr);

    [[nodiscard]] BrivelManager *manager() const;
    void setManager(BrivelManager *manager);
    [[nodiscard]] AdjustManager *adManager() const;
    void setAdManager(AdjustManager *manager);
    [[nodiscard]] StoreReview *requestReview() const;
    void setRequestReview(StoreReview *review);

    /// The screen was shown; only its first appearance starts the steps.
    Q_INVOKABLE void appeared();

Q_SIGNALS:
    void managersChanged();

private:
    QPointer<BrivelManager> m_manager;
    QPointer<AdjustManager> m_adManager;
    QPointer<StoreReview> m_requestReview;
    bool m_started = false;
};
