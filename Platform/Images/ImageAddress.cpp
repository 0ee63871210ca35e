/*
 * Classifies an image URL once as a file, a resource, a network address or refused. From that it
 * derives the local path to read and the key the caches store it under. The key drops the
 * fragment, so addresses that differ only after '#' share one cache entry.
 */
#include "Platform/Images/ImageAddress.h"

#include <QHostAddress>

using namespace Qt::StringLiterals;

namespace {

ImageAddress::Source sourceOf(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return ImageAddress::Source::refused;
    const QString scheme = url.scheme().toLower();
    const QString host = url.host();
    if (scheme == u"file"_s) {
        // A host names a share on another machine: not a local file.
        const bool local = host.isEmpty() || host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0;
        // A relative path, or a host other than localhost, refuses the address.
        return local && url.path().startsWith(u'/') ? ImageAddress::Source::file : ImageAddress::Source::refused;
    }
    if (scheme == u"qrc"_s)
        return host.isEmpty() && url.path().startsWith(u'/') ? ImageAddress::Source::resource
                                                             : ImageAddress::Source::refused;
    if (scheme == u"https"_s)
        return host.isEmpty() ? ImageAddress::Source::refused : ImageAddress::Source::network;
    if (scheme == u"http"_s)
        return ImageAddress::isLoopbackHost(host) ? ImageAddress::Source::network : ImageAddress::Source::refused;
    return ImageAddress::Source::refused;
}

} // namespace

ImageAddress::ImageAddress(QUrl url)
    : m_url(std::move(url))
    , m_source(sourceOf(m_url))
{
}

QString ImageAddress::localPath() const
{
    switch (m_source) {
    // The decoded path; a "localhost" host names this machine and is not kept.
    case Source::file: return m_url.path(QUrl::FullyDecoded);
    // The ':' prefix turns qrc:/icons/a.png into the Qt resource path :/icons/a.png.
    case Source::resource: return u':' + m_url.path(QUrl::FullyDecoded);
    case Source::network:
    case Source::refused: break;
    }
    return {};
}

QString ImageAddress::cacheKey() const
{
    return m_url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

bool ImageAddress::isLoopbackHost(const QString &host)
{
    const QString name = host.toLower();
    if (name == u"localhost"_s || name.endsWith(u".localhost"_s))
        return true;
    // A name that is not a numeric address gives a null QHostAddress and so is not loopback.
    const QHostAddress address(name);
    return !address.isNull() && address.isLoopback();
}
