#pragma once

#include "Core/Services/FunctionsService.h"

#include <QCoroTask>
#include <QPointer>

#include <chrono>

class BrivelManager;

/// A weekly-quota answer that keeps "not known yet" apart from "over the limit".
enum class QuotaAnswer { Allowed, OverLimit, Unknown };

/// The training quota: waits for the user's albums to load (at most `timeout`), then asks the
/// hub's check. Unknown when the list has not loaded in time or the hub is gone.
QCoro::Task<QuotaAnswer> checkTrainingQuota(QPointer<BrivelManager> hub,
                                            std::chrono::milliseconds timeout = FunctionsService::timeout);
/// The generation quota, the same way over the user's generations.
QCoro::Task<QuotaAnswer> checkGenerationQuota(QPointer<BrivelManager> hub,
                                              std::chrono::milliseconds timeout = FunctionsService::timeout);
