#pragma once

#include "Platform/Cloud/Backend/PushSender.h"

#include <functional>

class Messaging;
class NotificationCenter;

/// Delivers the local back end's pushes to this install: a push addressed to this install's
/// token reaches the notification centre (as a banner when the app is in front); pushes for other
/// devices are dropped.
class LocalPushDelivery : public Cloud::PushSender
{
public:
    /// `appInFront` tells whether the app is active; both objects must outlive this one.
    LocalPushDelivery(NotificationCenter &center, Messaging &messaging, std::function<bool()> appInFront);
    void send(const Cloud::PushMessage &message) override;

private:
    NotificationCenter &m_center;
    Messaging &m_messaging;
    std::function<bool()> m_appInFront;
};
