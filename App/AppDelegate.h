#pragma once

#include "Platform/Share/TikTokOpenSdk.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class Messaging;
class PushRegistration;

/// The application delegate: at launch it hands the launch options to the TikTok kit and
/// registers for remote notifications; it passes opened URLs to the kit and the device's push
/// registration to cloud messaging. Made after the cloud is configured.
class AppDelegate : public QObject, public TikTokLogDelegate
{
    Q_OBJECT
public:
    /// Option keys of openUrl(url, options).
    static inline const QString sourceApplicationOption = QStringLiteral("sourceApplication");
    static inline const QString annotationOption = QStringLiteral("annotation");

    /// Every argument must outlive the delegate.
    AppDelegate(Messaging &messaging, TikTokOpenSdk &tikTok, PushRegistration &pushRegistration,
                QObject *parent = nullptr);

    /// The app finished launching; always true.
    bool didFinishLaunching(const std::optional<QVariantMap> &launchOptions);
    void onLog(const QString &text) override;
    /// Handled by the TikTok kit only when `options` hold the source application as text and an
    /// annotation; false otherwise, without asking the kit.
    bool openUrl(const QUrl &url, const QVariantMap &options);
    bool openUrl(const QUrl &url, const std::optional<QString> &sourceApplication, const QVariant &annotation);
    /// The legacy hand-over: no source application, an empty annotation text.
    bool handleOpenUrl(const QUrl &url);
    /// The device registered for pushes: its token goes to cloud messaging (production type).
    void didRegisterForRemoteNotifications(const QByteArray &deviceToken);

    [[nodiscard]] Messaging &messaging() const { return m_messaging; }

private:
    Messaging &m_messaging;
    TikTokOpenSdk &m_tikTok;
    PushRegistration &m_pushRegistration;
};
