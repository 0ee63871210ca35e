/*
 * Backs the generation details screen: holds the shown generation, derives its date and status
 * panel, follows its live document, and retries it under the weekly generation quota. A retry
 * moves through two flags, checking the quota and then requesting the generation, and every change
 * to either re-announces canRetry.
 */
#include "Themes/GenerationViewMV.h"

#include "Core/Hub/BrivelManager.h"
#include "Core/Hub/QuotaCheck.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Core/Presentation/BrivelAlert.h"
#include "Look/BrivelAlertState.h"
#include "Core/Presentation/GenerationText.h"
#include "Themes/ThemesLog.h"

#include <QTimer>

using namespace Qt::StringLiterals;

GenerationViewMV::GenerationViewMV(QObject *parent)
    : StatusScreenViewModel(parent)
{
    // Every generation change is re-announced as a status change so the status panel is re-read.
    connect(this, &GenerationViewMV::generationChanged, this, &StatusScreenViewModel::statusChanged);
}

GenerationViewMV::~GenerationViewMV() = default;

void GenerationViewMV::setGeneration(const Generation &generation)
{
    if (m_generation == generation)
        return;
    m_generation = generation;
    Q_EMIT generationChanged();
}

QString GenerationViewMV::dateText() const
{
    const QDateTime created = m_generation.createdAtTime();
    // A missing or unparsable creation time shows the current date instead.
    return GenerationText::abbreviatedDate(created.isValid() ? created : QDateTime::currentDateTime());
}

GenerationViewMV::StatusTexts GenerationViewMV::statusTexts() const
{
    const QString badge = GenerationText::statusLabel(m_generation.status);
    switch (m_generation.status) {
    case Generation::Status::Pending:
        return {badge, u"\U0001F680"_s, u"Images generation launched"_s,
                u"We started your images generation. It should take from 10 minutes to an hour max. We will notify "
                "you as soon as they are ready. This is because it is a very GPU intensive process."_s};
    case Generation::Status::Failed:
        return {badge, u"\U0001F622"_s, u"Images generation failed"_s,
                u"Oups something went wrong trying to generate your images. Don\u2019t worry , you can try again "
                "after a few moments. Otherwise contact us."_s};
    case Generation::Status::New:
    case Generation::Status::Success: break;
    }
    // A new generation's panel is empty; a successful one has none.
    return {badge, {}, {}, {}};
}

void GenerationViewMV::setGenerationRequested(bool requested)
{
    if (m_generationRequested == requested)
        return;
    m_generationRequested = requested;
    Q_EMIT generationRequestedChanged();
    Q_EMIT canRetryChanged();
}

void GenerationViewMV::setCheckingQuota(bool checking)
{
    if (m_checkingQuota == checking)
        return;
    m_checkingQuota = checking;
    Q_EMIT canRetryChanged();
}

void GenerationViewMV::appeared()
{
    if (!manager())
        return;
    // One subscription at a time, to the generation shown at this moment.
    follow<Generation>(
        manager()->generationDocument(m_generation.id), [this](const Generation &update) { setGeneration(update); },
        [](const ServiceError &error) {
            // A listener error only logs; the shown generation stays as it was.
            qCInfo(lcGeneration) << "The generation is no longer followed:" << error.description();
        });
}

void GenerationViewMV::retry()
{
    // Tapping when retry is not allowed or without a hub does nothing.
    if (!canRetry() || !manager())
        return;
    // Set before anything is awaited: a second tap during the quota check does nothing.
    setCheckingQuota(true);
    runRetry(m_generation);
}

QCoro::Task<> GenerationViewMV::runRetry(Generation shown)
{
    QPointer self(this);
    // A retry tapped before the screen closed is still sent: the task holds what it needs.
    QPointer<BrivelManager> hub = manager();
    QPointer<AnalyticsManager> analytics = this->analytics();
    try {
        const QuotaAnswer answer = co_await checkGenerationQuota(hub, quotaWaitTime());
        // The checking flag drops as soon as the answer arrives, whatever it is.
        if (self)
            setCheckingQuota(false);
        if (!hub || answer == QuotaAnswer::Unknown) {
            // The user's generations cannot be read: nothing can be said about the quota.
            if (self)
                alertState()->raise(BrivelAlert::unknown());
            co_return;
        }
        if (answer == QuotaAnswer::OverLimit) {
            if (analytics)
                analytics->logEvent(u"generationLimit"_s);
            if (!self)
                co_return;
            // Read from the hub still alive here, with no wait since the check.
            const qint64 limit =
                hub->weeklyGenerationLimit();
            alertState()->raise(BrivelAlert::generationLimit(limit));
            // Queued for a later event-loop pass with this object as context, so it is skipped if
            // the view model is destroyed first.
            QTimer::singleShot(0, this, [this] { setGenerationRequested(false); });
            co_return;
        }
        // Marked as requested before the request is sent, only while the view model lives.
        if (self)
            setGenerationRequested(true);
        if (analytics)
            analytics->logEvent(u"generationRequest"_s);
        // Uses the album and theme of the generation shown at tap time.
        const std::optional<Generation> result = co_await hub->requestAlbumGeneration(shown.albumId, shown.themeId);
        if (!self)
            co_return;
        // The new generation is not followed here: the screen keeps the one it was opened with.
        alertState()->raise(result ? BrivelAlert::generationRequested() : BrivelAlert::unknown());
    } catch (const std::exception &error) {
        // An exception from the check or the request is only logged; the checking flag is cleared
        // but no alert shows.
        if (!self)
            co_return;
        qCWarning(lcGeneration) << "The retry failed:" << error.what();
        setCheckingQuota(false);
    }
}

void GenerationViewMV::contactSupport()
{
    // Opens the support mail tagged as a generation, with the shown generation's id.
    openSupportMail(u"generation"_s, m_generation.id);
}
