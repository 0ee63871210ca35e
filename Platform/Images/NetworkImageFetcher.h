#pragma once

#include "Platform/Images/ImageFetcher.h"

#include <memory>

class QNetworkAccessManager;

/// Fetches images over HTTP(S) with Qt's network access: redirects are followed only to
/// addresses the pipeline reads, one request a hop, at most five (a sixth fails), a transfer quiet for `timeoutMs` or still running
/// after `deadlineMs` fails, and a body larger than the limit is cut off as soon as its size is
/// known or its bytes pass the limit. The reply buffers at most a small chunk, so however fast a
/// server sends, what is held stays within the limit and that chunk. GUI thread.
class NetworkImageFetcher final : public ImageFetcher
{
public:
    /// @param timeoutMs how long a transfer may stay quiet before it fails.
    /// @param deadlineMs how long a whole load may take, however steadily the bytes come.
    explicit NetworkImageFetcher(int timeoutMs = 30'000, int deadlineMs = 60'000);
    ~NetworkImageFetcher() override;

    QCoro::Task<QByteArray> fetch(QUrl url, qint64 maximumBytes) override;

private:
    int m_timeoutMs;
    int m_deadlineMs;
    std::unique_ptr<QNetworkAccessManager> m_manager; // made on the first fetch
};
