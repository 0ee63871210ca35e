#pragma once

#include <QString>
#include <QUrl>

/// An image address as the image pipeline sees it: where it is read from, or that it is refused.
/// Files and the app's resources are read in place; https from anywhere; plain http only from
/// this machine (the local cloud's hosts), so nothing the app shows travels the network in the
/// clear. Every other scheme, a file on another host and a malformed address are refused.
class ImageAddress
{
public:
    enum class Source {
        refused,
        file,
        resource,
        network
    };

    /// Classifies `url` once; the address is kept as given.
    explicit ImageAddress(QUrl url);

    [[nodiscard]] const QUrl &url() const { return m_url; }
    /// Where the image is read from; `refused` for an address the pipeline does not read.
    [[nodiscard]] Source source() const { return m_source; }
    [[nodiscard]] bool isRefused() const { return m_source == Source::refused; }
    /// The path to read for a file (absolute) or a resource (":/..."); empty otherwise.
    [[nodiscard]] QString localPath() const;
    /// The address's identity in the caches: the address without its fragment.
    [[nodiscard]] QString cacheKey() const;

    /// "localhost", a name under ".localhost", or a loopback address (127.0.0.0/8, ::1).
    [[nodiscard]] static bool isLoopbackHost(const QString &host);

private:
    QUrl m_url;
    Source m_source = Source::refused;
};
