#include "Themes/GenerationViewMV.h"

#include "Core/Hub/BrivelManager.h"
#include "Core/Hub/QuotaCheck.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Core/Presentation/BrivelAlert.h"
#include "Look/BrivelAlertState.h"
#include "Core/Presentation/GenerationText.h"

#include <QLoggingCategory>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcGeneration, "brivel.themes.generation")
} // namespace

GenerationViewMV::GenerationViewMV(QObject *parent)
    : ScreenViewModel(parent)
    , m_alertState(new BrivelAlertState(this))
{
}

GenerationViewMV::~GenerationViewMV() = default;

void GenerationViewMV::setGeneration(const Generation &generation)
{
    if (m_generation == generation)
        return;
    m_generation = generation;
    Q_EMIT generationChanged();
}

QString GenerationViewMV::statusLabel() const
{
    return GenerationText::statusLabel(m_generation.status);
}

QString GenerationViewMV::dateText() const
{
    const QDateTime created = m_generation.createdAtTime();
    return GenerationText::abbreviatedDate(created.isValid() ? created : QDateTime::currentDateTime());
}

namespace {

struct PanelTexts
{
    QString emoji;
    QString title;
    QString message;
};

/// The status panel's texts; empty for a new generation (and a successful one, which has none).
PanelTexts panelTexts(Generation::Status status)
{
    switch (status) {
    case Generation::Status::Pending:
        return {u"\U0001F680"_s, u"Images generation launched"_s,
                u"We started your images generation. It should take from 10 minutes to an hour max. We will notify "
                "you as soon as they are ready. This is because it is a very GPU intensive process."_s};
    case Generation::Status::Failed:
        return {u"\U0001F622"_s, u"Images generation failed"_s,
                u"Oups something went wrong trying to generate your images. Don\u2019t worry , you can try again "
                "after a few moments. Otherwise contact us."_s};
    case Generation::Status::New:
    case Generation::Status::Success: break;
    }
    return {};
}

} // namespace

QString GenerationViewMV::panelEmoji() const { return panelTexts(m_generation.status).emoji; }
QString GenerationViewMV::panelTitle() const { return panelTexts(m_generation.status).title; }
QString GenerationViewMV::panelMessage() const { return panelTexts(m_generation.status).message; }

bool GenerationViewMV::showsNotificationPrompt() const
{
    return notificationsNotAuthorized();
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
    m_cancellables.clear();
    const Reactive::Publisher<std::optional<Generation>> publisher =
        manager()->generationDocument(m_generation.id);
    QPointer self(this);
    m_cancellables.insert(publisher.sink(
        [self](const std::optional<Generation> &update) {
            if (self && update)
                self->setGeneration(*update);
        },
        [self](const Reactive::Completion &completion) {
            // A failed listener reads as one absent value: the screen keeps what it shows.
            if (self && completion)
                qCInfo(lcGeneration) << "The generation is no longer followed:" << completion->description();
        }));
    Q_EMIT followingChanged();
}

void GenerationViewMV::disappeared()
{
    if (m_cancellables.isEmpty())
        return;
    m_cancellables.clear();
    Q_EMIT followingChanged();
}

void GenerationViewMV::retry()
{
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
        const QuotaAnswer answer = co_await checkGenerationQuota(hub, m_quotaWait);
        if (self)
            setCheckingQuota(false);
        if (!hub || answer == QuotaAnswer::Unknown) {
            // The user's generations cannot be read: nothing can be said about the quota.
            if (self)
                m_alertState->raise(BrivelAlert::unknown());
            co_return;
        }
        if (answer == QuotaAnswer::OverLimit) {
            if (analytics)
                analytics->logEvent(u"generationLimit"_s);
            if (!self)
                co_return;
            const qint64 limit =
                hub->weeklyGenerationLimit();
            m_alertState->raise(BrivelAlert::generationLimit(limit));
            QTimer::singleShot(0, this, [this] { setGenerationRequested(false); });
            co_return;
        }
        if (self)
            setGenerationRequested(true);
        if (analytics)
            analytics->logEvent(u"generationRequest"_s);
        const std::optional<Generation> result = co_await hub->requestAlbumGeneration(shown.albumId, shown.themeId);
        if (!self)
            co_return;
        // The new generation is not followed here: the screen keeps the one it was opened with.
        m_alertState->raise(result ? BrivelAlert::generationRequested() : BrivelAlert::unknown());
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        qCWarning(lcGeneration) << "The retry failed:" << error.what();
        setCheckingQuota(false);
    }
}

void GenerationViewMV::enableNotifications()
{
    askForNotifications();
}

void GenerationViewMV::contactSupport()
{
    openSupportMail(u"generation"_s, m_generation.id);
}
