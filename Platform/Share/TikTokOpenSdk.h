#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

/// Receives the share kit's log texts.
class TikTokLogDelegate
{
public:
    virtual ~TikTokLogDelegate() = default;
    virtual void onLog(const QString &text) = 0;
};

/// Stand-in of the TikTok share kit's application hooks: the app registers its id at start-up,
/// hands over launch options and the URLs it is opened with. The kit answers the share-back URLs
/// of the registered app ("tiktokshare-<lower-case app id>:" followed by anything).
class TikTokOpenSdk
{
public:
    virtual ~TikTokOpenSdk() = default;

    virtual void registerAppId(const QString &appId);
    [[nodiscard]] const QString &appId() const { return m_appId; }
    /// Not owned; null for none.
    virtual void setLogDelegate(TikTokLogDelegate *delegate);
    [[nodiscard]] TikTokLogDelegate *logDelegate() const { return m_logDelegate; }
    /// The app finished launching; true (nothing of the options needs handling here).
    virtual bool didFinishLaunching(const std::optional<QVariantMap> &launchOptions);
    /// True when `url` is a share-back URL of the registered app.
    virtual bool handleOpenUrl(const QUrl &url, const std::optional<QString> &sourceApplication,
                               const QVariant &annotation);

    /// The URL scheme of share-back URLs; empty before an app id is registered.
    [[nodiscard]] QString callbackScheme() const;

private:
    void log(const QString &text);

    QString m_appId;
    TikTokLogDelegate *m_logDelegate = nullptr;
};
