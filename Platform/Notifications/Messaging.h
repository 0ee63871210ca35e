#pragma once

#include <QObject>
#include <QVariantMap>

#include <optional>

/// Told when the install's push token is issued or renewed.
class MessagingDelegate
{
public:
    virtual ~MessagingDelegate() = default;
    virtual void didReceiveRegistrationToken(const std::optional<QString> &token) = 0;
};

/// Stand-in of the cloud messaging client: one push token per install, issued once the device's
/// push registration (the "APNs token") is handed over, and reports of received messages.
class Messaging : public QObject
{
    Q_OBJECT
public:
    /// @param folder where the install's token is kept ("messaging.json"); what stands there that
    /// is no readable file of the app is set aside and a new token kept in its place.
    explicit Messaging(QString folder, QObject *parent = nullptr);

    /// Sets the delegate (not owned); a token already issued is reported to it (queued).
    void setDelegate(MessagingDelegate *delegate);
    /// Which push environment a device token belongs to.
    enum class ApnsTokenType {
        Sandbox,
        Production
    };

    /// The device registered for pushes: issues the token (made once per install) and reports it
    /// to the delegate, on every hand-over.
    void setApnsToken(const QByteArray &deviceToken, ApnsTokenType type = ApnsTokenType::Production);
    /// The type of the last device token handed over; absent before the first.
    [[nodiscard]] std::optional<ApnsTokenType> apnsTokenType() const { return m_apnsTokenType; }
    /// The install's token; absent until the device registered.
    [[nodiscard]] std::optional<QString> fcmToken() const { return m_token; }
    /// A message reached the app; kept for delivery statistics.
    void appDidReceiveMessage(const QVariantMap &userInfo);
    [[nodiscard]] int receivedMessageCount() const { return m_received; }

Q_SIGNALS:
    /// A message reached the app (for tests and diagnostics).
    void messageReceived(const QVariantMap &userInfo);

private:
    void reportToken();

    QString m_folder;
    MessagingDelegate *m_delegate = nullptr;
    std::optional<QString> m_token;
    bool m_tokenStored = false; // m_token is what the file holds
    std::optional<ApnsTokenType> m_apnsTokenType;
    int m_received = 0;
};
