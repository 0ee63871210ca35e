#pragma once

#include <QCoroTask>
#include <QPointer>

#include <chrono>

class BrivelManager;

/// A weekly-quota answer that keeps "not known yet" apart from "over the limit".
enum class QuotaAnswer {
    Allowed,
    OverLimit,
    Unknown
};

/// How long a quota check waits for the user's list to arrive: a list that is on its way
/// arrives within moments, and a tap must not wait the cloud call's time-out for one that never
/// does.
inline constexpr std::chrono::milliseconds quotaWait{5000};

/// The training quota: asks the hub's check once the user's albums have loaded. Unknown at once
/// when no user is signed in or the albums' listener has failed, after `wait` when they have not
/// arrived by then, and when the hub is gone.
QCoro::Task<QuotaAnswer> checkTrainingQuota(QPointer<BrivelManager> hub, std::chrono::milliseconds wait = quotaWait);
/// The generation quota, the same way over the user's generations.
QCoro::Task<QuotaAnswer> checkGenerationQuota(QPointer<BrivelManager> hub, std::chrono::milliseconds wait = quotaWait);
