#include "Core/Hub/QuotaCheck.h"

#include "Core/Hub/BrivelManager.h"

#include <QCoroSignal>
#include <QDeadlineTimer>

namespace {

enum class Quota {
    Training,
    Generation
};

bool listLoaded(const BrivelManager &hub, Quota quota)
{
    return quota == Quota::Training ? hub.userAlbumsLoaded() : hub.userGenerationsLoaded();
}

// A list can still arrive only while a user is signed in and its listener is live.
bool listOnItsWay(const BrivelManager &hub, Quota quota)
{
    if (!hub.signedInUserId())
        return false;
    return quota == Quota::Training ? hub.userAlbumsFollowed() : hub.userGenerationsFollowed();
}

QCoro::Task<QuotaAnswer> check(QPointer<BrivelManager> hub, Quota quota, std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    while (hub && !listLoaded(*hub, quota)) {
        const auto left = std::chrono::milliseconds(deadline.remainingTime());
        if (left.count() <= 0 || !listOnItsWay(*hub, quota))
            co_return QuotaAnswer::Unknown;
        // A failing listener and a sign-out both announce the list (as absent), so the loop
        // sees them at once.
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

QCoro::Task<QuotaAnswer> checkTrainingQuota(QPointer<BrivelManager> hub, std::chrono::milliseconds wait)
{
    return check(std::move(hub), Quota::Training, wait);
}

QCoro::Task<QuotaAnswer> checkGenerationQuota(QPointer<BrivelManager> hub, std::chrono::milliseconds wait)
{
    return check(std::move(hub), Quota::Generation, wait);
}
