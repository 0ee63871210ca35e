#pragma once

#include "Core/Models/Generation.h"
#include "Look/StatusScreenViewModel.h"

#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

/// Runs the generation screen: the generation shown, followed live through its document while
/// the screen is on screen (`appeared` subscribes with the id shown then, `disappeared` empties
/// the set of subscriptions), the status texts (badge "New", "In progress", "Completed" or
/// "Failed"), the notification button, the retry under the weekly quota with its alerts
/// ("Generation requested", "Oops", "Max weekly generations reached"), and the support mail that
/// names the generation.
class GenerationViewMV : public StatusScreenViewModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The generation shown: the one the screen was given, then every decoded snapshot of its
    /// document (absent snapshots keep what is shown).
    Q_PROPERTY(Generation generation READ generation WRITE setGeneration NOTIFY generationChanged)
    /// True for a failed generation (the red badge, the retry and the support link).
    Q_PROPERTY(bool failed READ failed NOTIFY generationChanged)
    /// The creation date, abbreviated; today's date while the record has none.
    Q_PROPERTY(QString dateText READ dateText NOTIFY generationChanged)
    /// True unless the generation succeeded.
    Q_PROPERTY(bool showsPanel READ showsPanel NOTIFY generationChanged)

    /// True once a retry was sent: the retry stays off for the life of the screen.
    Q_PROPERTY(bool generationRequested READ generationRequested WRITE setGenerationRequested NOTIFY generationRequestedChanged)
    /// True while the retry can be tapped: not requested, no quota check running.
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY canRetryChanged)

public:
    explicit GenerationViewMV(QObject *parent = nullptr);
    ~GenerationViewMV() override;

    [[nodiscard]] const Generation &generation() const { return m_generation; }
    void setGeneration(const Generation &generation);
    [[nodiscard]] bool failed() const { return m_generation.status == Generation::Status::Failed; }
    [[nodiscard]] QString dateText() const;
    [[nodiscard]] bool showsPanel() const { return m_generation.status != Generation::Status::Success; }
    [[nodiscard]] bool generationRequested() const { return m_generationRequested; }
    void setGenerationRequested(bool requested);
    [[nodiscard]] bool canRetry() const { return !m_generationRequested && !m_checkingQuota; }

    /// Follows the document of the generation shown now.
    void appeared() override;
    /// "Retry Generation": checks the weekly quota, then asks for the same album and theme.
    Q_INVOKABLE void retry();
    /// The support mail naming the user and this generation.
    Q_INVOKABLE void contactSupport();

Q_SIGNALS:
    void generationChanged();
    void generationRequestedChanged();
    void canRetryChanged();

protected:
    /// The badge's label, and the panel's texts (empty for a new generation).
    [[nodiscard]] StatusTexts statusTexts() const override;
    /// The output images.
    [[nodiscard]] std::optional<QList<QUrl>> photos() const override { return m_generation.outputImageUrls; }

private:
    QCoro::Task<> runRetry(Generation shown);
    void setCheckingQuota(bool checking);

    Generation m_generation;
    bool m_generationRequested = false;
    bool m_checkingQuota = false;
};
