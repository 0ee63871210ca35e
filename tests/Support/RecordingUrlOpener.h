#pragma once

#include "Platform/Share/UrlOpener.h"

#include <QStringList>

#include <memory>

/// An opener for tests: writes "canOpen <url>" and "open <url>" to the shared `log`, hands the
/// addresses that `system` takes (the system's own pages) on to it, and answers `installed` for
/// every other one.
class RecordingUrlOpener final : public UrlOpener
{
public:
    explicit RecordingUrlOpener(std::shared_ptr<QStringList> log = std::make_shared<QStringList>()) : log(std::move(log)) {}

    bool canOpenURL(const QUrl &url) override
    {
        log->append(QStringLiteral("canOpen ") + url.toString(QUrl::FullyEncoded));
        if (system && system->canOpenURL(url))
            return true;
        return installed;
    }
    QCoro::Task<bool> open(QUrl url, QVariantMap options) override
    {
        log->append(QStringLiteral("open ") + url.toString(QUrl::FullyEncoded));
        lastOptions = options;
        if (system && system->canOpenURL(url))
            co_return co_await system->open(url, options);
        co_return bool(installed);
    }

    std::shared_ptr<QStringList> log;
    bool installed = false;
    std::shared_ptr<UrlOpener> system;
    QVariantMap lastOptions;
};
