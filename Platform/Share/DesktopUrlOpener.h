#pragma once

#include "Platform/Share/UrlOpener.h"

#include <QList>

#include <functional>

/// Opens addresses with the desktop's default applications (QDesktopServices): mail
/// ("mailto:"), web pages ("https:") and files that are not programs ("file:"). Every other
/// address, the share targets' own schemes ("instagram-stories:", "snapchat:", the TikTok kit's)
/// among them, is answered as not openable, since those apps do not run here. Keeps what it was
/// asked, newest last, so a person or a test can see what a hand-over would have opened.
class DesktopUrlOpener final : public UrlOpener
{
public:
    /// One question to the opener and its answer.
    struct Request
    {
        enum class Kind {
            canOpen,
            open
        };
        Kind kind = Kind::canOpen;
        QUrl url;
        bool answer = false;

        friend bool operator==(const Request &, const Request &) = default;
    };

    /// Hands an address to the desktop; true when it took it.
    using Launcher = std::function<bool(const QUrl &url)>;

    /// @param launcher the desktop's opening; QDesktopServices::openUrl when empty.
    explicit DesktopUrlOpener(Launcher launcher = {});

    bool canOpenURL(const QUrl &url) override;
    QCoro::Task<bool> open(QUrl url, QVariantMap options) override;

    /// The questions asked, oldest first; the last 100 are kept.
    [[nodiscard]] const QList<Request> &requests() const { return m_requests; }

    /// Whether the desktop opens `url`: mailto, https with a host, an existing file that is not
    /// executable (nor a ".desktop" launcher), or a folder.
    [[nodiscard]] static bool isDesktopAddress(const QUrl &url);

private:
    void record(Request::Kind kind, const QUrl &url, bool answer);

    Launcher m_launcher;
    QList<Request> m_requests;
};
