/*
 * Passes app launch, opened URLs and the push registration to the share kit and to cloud
 * messaging, reaching each through a reference it does not own.
 */
#include "App/AppDelegate.h"

#include "Platform/Notifications/Messaging.h"
#include "Platform/Notifications/PushRegistration.h"

#include <QPointer>

using namespace Qt::StringLiterals;

AppDelegate::AppDelegate(Messaging &messaging, TikTokOpenSdk &tikTok, PushRegistration &pushRegistration, QObject *parent)
    : QObject(parent)
    , m_messaging(messaging)
    , m_tikTok(tikTok)
    , m_pushRegistration(pushRegistration)
{
}

bool AppDelegate::didFinishLaunching(const std::optional<QVariantMap> &launchOptions)
{
    // The delegate becomes the kit's log sink before the kit is told of the launch.
    m_tikTok.setLogDelegate(this);
    m_tikTok.didFinishLaunching(launchOptions);
    // The registration answers later; the guarded pointer turns a token that arrives after the
    // delegate is gone into a no-op.
    QPointer self(this);
    m_pushRegistration.registerForRemoteNotifications([self](const QByteArray &deviceToken) {
        if (self)
            self->didRegisterForRemoteNotifications(deviceToken);
    });
    return true;
}

void AppDelegate::onLog(const QString &text)
{
    // Log lines from the kit are dropped.
    Q_UNUSED(text)
}

bool AppDelegate::openUrl(const QUrl &url, const QVariantMap &options)
{
    const QVariant source = options.value(sourceApplicationOption);
    // A missing or non-text source application, or a missing annotation key, rejects the URL here.
    if (source.typeId() != QMetaType::QString || !options.contains(annotationOption))
        return false;
    return m_tikTok.handleOpenUrl(url, source.toString(), options.value(annotationOption));
}

bool AppDelegate::openUrl(const QUrl &url, const std::optional<QString> &sourceApplication, const QVariant &annotation)
{
    return m_tikTok.handleOpenUrl(url, sourceApplication, annotation);
}

bool AppDelegate::handleOpenUrl(const QUrl &url)
{
    return m_tikTok.handleOpenUrl(url, std::nullopt, QVariant(QString()));
}

void AppDelegate::didRegisterForRemoteNotifications(const QByteArray &deviceToken)
{
    m_messaging.setApnsToken(deviceToken, Messaging::ApnsTokenType::Production);
}
