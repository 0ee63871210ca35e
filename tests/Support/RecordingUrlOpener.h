#pragma once

#include "Kudomat/KudomatURLOpener.h"
#include "Platform/Share/UrlOpener.h"

#include <QList>
#include <QStringList>
#include <QTimer>

#include <memory>

/// An opener for tests, of other apps' addresses (UrlOpener) and of the rate-the-app flow's
/// (KudomatURLOpener): writes "canOpen <url>" and "open <url>" to the shared `log`, whose "open"
/// lines are `openedUrls`; hands the addresses that `system` takes (the system's own
/// pages) on to it, and answers `installed` for every other one, a moment later for the flow, or
/// holds the flow's answers back until completePending() while `holds`.
class RecordingUrlOpener : public KudomatURLOpener, public UrlOpener
{
    Q_OBJECT
    /// The addresses handed over to be opened, in order, fully encoded.
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY openedUrlsChanged)
    /// Whether an app takes the addresses that `system` does not: opened or not.
    Q_PROPERTY(bool installed MEMBER installed NOTIFY settingsChanged)
    /// Keeps the flow's answers back until completePending().
    Q_PROPERTY(bool holds MEMBER holds NOTIFY settingsChanged)

public:
    explicit RecordingUrlOpener(std::shared_ptr<QStringList> log = std::make_shared<QStringList>())
        : log(std::move(log))
    {
    }
    explicit RecordingUrlOpener(QObject *parent)
        : KudomatURLOpener(parent)
        , log(std::make_shared<QStringList>())
    {}

    [[nodiscard]] QStringList openedUrls() const
    {
        QStringList opened;
        for (const QString &line : std::as_const(*log))
            if (line.startsWith(QStringLiteral("open ")))
                opened.append(line.mid(5));
        return opened;
    }

    bool canOpenURL(const QUrl &url) override
    {
        log->append(QStringLiteral("canOpen ") + url.toString(QUrl::FullyEncoded));
        if (system && system->canOpenURL(url))
            return true;
        return installed;
    }
    QCoro::Task<bool> open(QUrl url, QVariantMap options) override
    {
        record(url);
        lastOptions = options;
        if (system && system->canOpenURL(url))
            co_return co_await system->open(url, options);
        co_return bool(installed);
    }
    void open(QUrl url, Completion completion) override
    {
        record(url);
        if (holds) {
            m_pending.append(std::move(completion));
            return;
        }
        QTimer::singleShot(0, this, [completion = std::move(completion), opened = installed] { completion(opened); });
    }

    /// Answers the flow's held-back requests with `opened`.
    Q_INVOKABLE void completePending(bool opened)
    {
        const QList<Completion> pending = std::exchange(m_pending, {});
        for (const Completion &completion : pending)
            completion(opened);
    }

    std::shared_ptr<QStringList> log;
    bool installed = false;
    bool holds = false;
    std::shared_ptr<UrlOpener> system;
    QVariantMap lastOptions;

Q_SIGNALS:
    void openedUrlsChanged();
    void settingsChanged();

private:
    void record(const QUrl &url)
    {
        log->append(QStringLiteral("open ") + url.toString(QUrl::FullyEncoded));
        Q_EMIT openedUrlsChanged();
    }

    QList<Completion> m_pending;
};
