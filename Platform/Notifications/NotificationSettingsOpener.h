#pragma once

#include "Platform/Share/UrlOpener.h"

#include <memory>

class ApplicationLifecycle;
class NotificationCenter;

/// The system's own answer to its settings address: `NotificationCenter::settingsPageUrl()`
/// opens the centre's settings page, and leaving that page is a return to the foreground, as
/// coming back from the phone's settings is. Every other address goes to `next`.
class NotificationSettingsOpener final : public UrlOpener
{
public:
    /// `center` and `lifecycle` must outlive the opener; without `next`, no other address opens.
    NotificationSettingsOpener(NotificationCenter &center, ApplicationLifecycle &lifecycle,
                               std::shared_ptr<UrlOpener> next = {});

    bool canOpenURL(const QUrl &url) override;
    QCoro::Task<bool> open(QUrl url, QVariantMap options) override;

    /// Whether `url` is the settings address.
    [[nodiscard]] static bool isSettingsAddress(const QUrl &url);

private:
    NotificationCenter &m_center;
    std::shared_ptr<UrlOpener> m_next;
};
