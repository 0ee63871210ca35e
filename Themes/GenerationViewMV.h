#pragma once

#include "Core/Hub/QuotaCheck.h"
#include "Core/Models/Generation.h"
#include "Look/ScreenViewModel.h"
#include "Platform/Reactive/Cancellable.h"

#include <QDateTime>
#include <QList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

class BrivelAlertState;
Q_MOC_INCLUDE("Look/BrivelAlertState.h")

/// Runs the generation screen: the generation shown, followed live through its document while
/// the screen is on screen (`appeared` subscribes with the id shown then, `disappeared` empties
/// the set of subscriptions), the status texts, the notification prompt, the retry under the weekly
/// quota with its alerts, and the support mail that names the generation.
class GenerationViewMV : public ScreenViewModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The generation shown: the one the screen was given, then every decoded snapshot of its
    /// document (absent snapshots keep what is shown).
    Q_PROPERTY(Generation generation READ generation WRITE setGeneration NOTIFY generationChanged)
    /// The badge: "New", "In progress", "Completed" or "Failed".
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY generationChanged)
    /// True for a failed generation (the red badge, the retry and the support link).
    Q_PROPERTY(bool failed READ failed NOTIFY generationChanged)
    /// The creation date, abbreviated; today's date while the record has none.
    Q_PROPERTY(QString dateText READ dateText NOTIFY generationChanged)
    /// True unless the generation succeeded.
    Q_PROPERTY(bool showsPanel READ showsPanel NOTIFY generationChanged)
    /// The panel's emoji, title and message; empty for a new generation.
    Q_PROPERTY(QString panelEmoji READ panelEmoji NOTIFY generationChanged)
    Q_PROPERTY(QString panelTitle READ panelTitle NOTIFY generationChanged)
    Q_PROPERTY(QString panelMessage READ panelMessage NOTIFY generationChanged)
    /// True when the record has an output list (an empty one included).
    Q_PROPERTY(bool hasImages READ hasImages NOTIFY generationChanged)
    /// The output images, in order; empty when none.
    Q_PROPERTY(QList<QUrl> images READ images NOTIFY generationChanged)
    /// True when the notification permission is known and not granted.
    Q_PROPERTY(bool showsNotificationPrompt READ showsNotificationPrompt NOTIFY notificationStatusChanged)

    /// True once a retry was sent: the retry stays off for the life of the screen.
    Q_PROPERTY(bool generationRequested READ generationRequested WRITE setGenerationRequested NOTIFY generationRequestedChanged)
    /// True while the retry can be tapped: not requested, no quota check running.
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY canRetryChanged)
    /// The screen's alert ("Generation requested", "Oops", "Max weekly generations reached").
    Q_PROPERTY(BrivelAlertState *alertState READ alertState CONSTANT)
    /// True while the document is followed.
    Q_PROPERTY(bool following READ following NOTIFY followingChanged)

public:
    explicit GenerationViewMV(QObject *parent = nullptr);
    ~GenerationViewMV() override;

    [[nodiscard]] const Generation &generation() const { return m_generation; }
    void setGeneration(const Generation &generation);
    [[nodiscard]] QString statusLabel() const;
    [[nodiscard]] bool failed() const { return m_generation.status == Generation::Status::Failed; }
    [[nodiscard]] QString dateText() const;
    [[nodiscard]] bool showsPanel() const { return m_generation.status != Generation::Status::Success; }
    [[nodiscard]] QString panelEmoji() const;
    [[nodiscard]] QString panelTitle() const;
    [[nodiscard]] QString panelMessage() const;
    [[nodiscard]] bool hasImages() const { return m_generation.hasOutputImageUrls(); }
    [[nodiscard]] QList<QUrl> images() const { return m_generation.outputImageUrlList(); }
    [[nodiscard]] bool showsNotificationPrompt() const;
    [[nodiscard]] bool generationRequested() const { return m_generationRequested; }
    void setGenerationRequested(bool requested);
    [[nodiscard]] bool canRetry() const { return !m_generationRequested && !m_checkingQuota; }
    [[nodiscard]] BrivelAlertState *alertState() const { return m_alertState; }
    [[nodiscard]] bool following() const { return !m_cancellables.isEmpty(); }
    /// How long the retry's quota check waits for the user's generations (`quotaWait` unless set).
    void setQuotaWait(std::chrono::milliseconds wait) { m_quotaWait = wait; }

    /// Follows the document of the generation shown now.
    void appeared() override;
    /// Cancels the subscription.
    void disappeared() override;
    /// "Retry Generation": checks the weekly quota, then asks for the same album and theme.
    Q_INVOKABLE void retry();
    /// "Enable Notifications": asks for permission; when it is not granted, opens the app's
    /// notification settings.
    Q_INVOKABLE void enableNotifications();
    /// The support mail naming the user and this generation.
    Q_INVOKABLE void contactSupport();

Q_SIGNALS:
    void generationChanged();
    void generationRequestedChanged();
    void canRetryChanged();
    void followingChanged();

private:
    QCoro::Task<> runRetry(Generation shown);
    void setCheckingQuota(bool checking);

    BrivelAlertState *m_alertState;

    Generation m_generation;
    bool m_generationRequested = false;
    bool m_checkingQuota = false;
    std::chrono::milliseconds m_quotaWait = quotaWait;
    Reactive::CancellableSet m_cancellables;
};
