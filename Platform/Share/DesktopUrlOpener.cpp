/*
 * Checks whether an address suits the desktop and, for open(), hands it to the launcher. Each
 * question and its answer are recorded in a list capped at the newest 100. canOpenURL() and open()
 * use the same static check, so a refused address never reaches the launcher.
 */
#include "Platform/Share/DesktopUrlOpener.h"

#include "Platform/Share/ShareLog.h"

#include <QDesktopServices>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
constexpr qsizetype keptRequests = 100;
}

DesktopUrlOpener::DesktopUrlOpener(Launcher launcher)
    : m_launcher(launcher ? std::move(launcher) : Launcher(&QDesktopServices::openUrl))
{
}

bool DesktopUrlOpener::isDesktopAddress(const QUrl &url)
{
    if (!url.isValid())
        return false;
    // The scheme is compared without case, so "HTTPS:" counts, while plain "http:" is refused.
    const QString scheme = url.scheme().toLower();
    if (scheme == u"mailto"_s)
        return !url.path().isEmpty();
    if (scheme == u"https"_s)
        return !url.host().isEmpty();
    if (scheme == u"file"_s && url.isLocalFile()) {
        // A program or a launcher would run rather than open.
        const QFileInfo info(url.toLocalFile());
        if (info.isDir())
            return true;
        return info.isFile() && !info.isExecutable() && info.suffix().compare(u"desktop"_s, Qt::CaseInsensitive) != 0;
    }
    return false;
}

bool DesktopUrlOpener::canOpenURL(const QUrl &url)
{
    const bool answer = isDesktopAddress(url);
    record(Request::Kind::canOpen, url, answer);
    return answer;
}

QCoro::Task<bool> DesktopUrlOpener::open(QUrl url, QVariantMap options)
{
    Q_UNUSED(options)
    const bool answer = isDesktopAddress(url) && m_launcher(url);
    record(Request::Kind::open, url, answer);
    // The scheme only: the rest may carry ids or paths.
    if (!answer)
        qCInfo(lcShare) << "no app here opens" << url.scheme() << "addresses";
    co_return answer;
}

void DesktopUrlOpener::record(Request::Kind kind, const QUrl &url, bool answer)
{
    m_requests.append({kind, url, answer});
    // After an append that brings the list to 101 entries, the single oldest entry is dropped,
    // leaving the newest hundred.
    if (m_requests.size() > keptRequests)
        m_requests.remove(0, m_requests.size() - keptRequests);
}
