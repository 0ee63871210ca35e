#pragma once

#include "Platform/Images/ImageFetcher.h"

#include <memory>

class QNetworkAccessManager;

/// Fetches images over HTTP(S) with Qt's network access: redirects are followed only to
/// addresses the pipeline reads (at most five), a transfer quiet for `timeoutMs` fails, and a
/// body larger than the limit is cut off as soon as its size is known. GUI thread.
class NetworkImageFetcher final : public ImageFetcher
{
public:
    /// @param timeoutMs how long a transfer may stay quiet before it fails.
    explicit NetworkImageFetcher(int timeoutMs = 30'000);
    ~NetworkImageFetcher() override;

    QCoro::Task<QByteArray> fetch(QUrl url, qint64 maximumBytes) override;

private:
    int m_timeoutMs;
    std::unique_ptr<QNetworkAccessManager> m_manager; // made on the first fetch
};
