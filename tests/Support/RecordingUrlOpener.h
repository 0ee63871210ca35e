#pragma once

#include "Platform/Share/UrlOpener.h"

#include <QStringList>

#include <memory>

/// An opener for tests: answers `installed` to both questions and writes "canOpen <url>" and
/// "open <url>" to the shared `log`.
class RecordingUrlOpener final : public UrlOpener
{
public:
    explicit RecordingUrlOpener(std::shared_ptr<QStringList> log = std::make_shared<QStringList>()) : log(std::move(log)) {}

    bool canOpenURL(const QUrl &url) override
    {
        log->append(QStringLiteral("canOpen ") + url.toString(QUrl::FullyEncoded));
        return installed;
    }
    QCoro::Task<bool> open(QUrl url, QVariantMap options) override
    {
        log->append(QStringLiteral("open ") + url.toString(QUrl::FullyEncoded));
        lastOptions = options;
        co_return bool(installed);
    }

    std::shared_ptr<QStringList> log;
    bool installed = false;
    QVariantMap lastOptions;
};
