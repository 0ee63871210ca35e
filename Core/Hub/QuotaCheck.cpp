#include "Core/Hub/QuotaCheck.h"

#include "Core/Hub/BrivelManager.h"

#include <QCoroSignal>
#include <QDeadlineTimer>

namespace {

enum class Quota { Training, Generation };

bool listLoaded(const BrivelManager &hub, Quota quota)
{
    return quota == Quota::Training ? hub.userAlbumsLoaded() : hub.userGenerationsLoaded();
}

QCoro::Task<QuotaAnswer> check(QPointer<BrivelManager> hub, Quota quota, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    while (hub && !listLoaded(*hub, quota)) {
        const auto left = std::chrono::milliseconds(deadline.remainingTime());
        if (left.count() <= 0)
            co_return QuotaAnswer::Unknown;
        if (quota == Quota::Training)
            co_await qCoro(hub.data(), &BrivelManager::userAlbumsChanged, left);
        else
            co_await qCoro(hub.data(), &BrivelManager::userGenerationsChanged, left);
    }
    if (!hub)
        co_return QuotaAnswer::Unknown;
    const bool allowed = quota == Quota::Training ? co_await hub->canRequestTraining()
                                                  : co_await hub->canRequestGeneration();
    co_return allowed ? QuotaAnswer::Allowed : QuotaAnswer::OverLimit;
}

} // namespace

QCoro::Task<QuotaAnswer> checkTrainingQuota(QPointer<BrivelManager> hub, std::chrono::milliseconds timeout)
{
    return check(std::move(hub), Quota::Training, timeout);
}

QCoro::Task<QuotaAnswer> checkGenerationQuota(QPointer<BrivelManager> hub, std::chrono::milliseconds timeout)
{
    return check(std::move(hub), Quota::Generation, timeout);
}
