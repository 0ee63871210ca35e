/*
 * Keeps the user's tracking decision in an INI file under one key and hands it to callers through
 * completion callbacks. status() reads the stored number back, and requestAuthorization() either
 * answers from it on a later event-loop turn or queues the callback and raises the prompt.
 * answer() stores the choice, empties the queue and calls every waiting callback with the same
 * result.
 */
#include "Platform/Telemetry/TrackingAuthorization.h"

#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
const QString statusKey = u"tracking/status"_s;
}

TrackingAuthorization::TrackingAuthorization(QString settingsFile, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settingsFile))
{
}

TrackingAuthorization::Status TrackingAuthorization::status() const
{
    const int stored = m_settings.value(statusKey, int(Status::NotDetermined)).toInt();
    // A value outside the enum's range left in the file, such as 7 or -1, reads as NotDetermined
    // instead of becoming an invalid Status.
    return stored >= int(Status::NotDetermined) && stored <= int(Status::Authorized) ? Status(stored)
                                                                                     : Status::NotDetermined;
}

void TrackingAuthorization::requestAuthorization(std::function<void(Status)> completion)
{
    Q_EMIT authorizationRequested();
    const Status current = status();
    if (current != Status::NotDetermined) {
        // The zero-delay timer keeps completion out of the caller's own call, as on the path where
        // the user answers later; with `this` as context it is dropped if this object goes first.
        QTimer::singleShot(0, this, [completion = std::move(completion), current] {
            if (completion)
                completion(current);
        });
        return;
    }
    // Only the first queued request raises the prompt; later ones join the queue, so one answer
    // serves them all.
    const bool first = m_waiting.empty();
    m_waiting.push_back(std::move(completion));
    if (first) {
        Q_EMIT promptVisibleChanged();
        Q_EMIT promptRequested();
    }
}

void TrackingAuthorization::answer(bool allow)
{
    if (m_waiting.empty())
        return;
    const Status answered = allow ? Status::Authorized : Status::Denied;
    // An answer the file did not keep leaves the status not determined.
    const Status result = m_settings.setValue(statusKey, int(answered)) ? answered : Status::NotDetermined;
    // The queue is emptied before the callbacks run, so promptVisible is already false and a
    // callback that asks again starts a new prompt.
    auto waiting = std::exchange(m_waiting, {});
    Q_EMIT promptVisibleChanged();
    for (auto &completion : waiting) {
        if (completion)
            completion(result);
    }
}
