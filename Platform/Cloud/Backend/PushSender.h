#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace Cloud {

/// One push notification for one registered device.
struct PushMessage
{
    /// The device's push token (the id of its document under users/<uid>/push_tokens).
    QString token;
    /// "TRAINING_SUCCESS", "TRAINING_FAILED", "GENERATION_SUCCESS" or "GENERATION_FAILED".
    QString category;
    QString title;
    QString body;
    /// The payload: "album_id", and "generation_id" for a generation.
    QVariantMap data;

    friend bool operator==(const PushMessage &, const PushMessage &) = default;
};

/// Hands pushes to the devices they are addressed to. Called on the GUI thread.
class PushSender
{
public:
    virtual ~PushSender() = default;
    virtual void send(const PushMessage &message) = 0;
};

/// Keeps every push it is handed, for tests.
class RecordingPushSender : public PushSender
{
public:
    void send(const PushMessage &message) override { sent.append(message); }
    QList<PushMessage> sent;
};

} // namespace Cloud
