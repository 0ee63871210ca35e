#pragma once

#include <QUrl>
#include <QVariantMap>

#include <QCoroTask>

/// Opens addresses in other apps: the application object's can-open and open. GUI thread.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    /// Whether an app on this device opens `url`.
    [[nodiscard]] virtual bool canOpenURL(const QUrl &url) = 0;
    /// Hands `url` to the app that opens it; true when one took it. Never throws.
    virtual QCoro::Task<bool> open(QUrl url, QVariantMap options) = 0;
};
