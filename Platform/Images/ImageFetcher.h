#pragma once

#include <QByteArray>
#include <QUrl>

#include <QCoroTask>

/// Reads the encoded bytes of a network image address for the image pipeline. GUI thread.
class ImageFetcher
{
public:
    virtual ~ImageFetcher() = default;

    /// The bytes at `url` (https, or http on this machine), at most `maximumBytes` of them.
    /// @throws ServiceError when the address cannot be read, answers with an error status,
    /// redirects to an address the pipeline refuses, or sends more than `maximumBytes`.
    virtual QCoro::Task<QByteArray> fetch(QUrl url, qint64 maximumBytes) = 0;
};
