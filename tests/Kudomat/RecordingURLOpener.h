#pragma once

#include "Kudomat/KudomatURLOpener.h"

#include <QList>
#include <QStringList>
#include <QTimer>

/// An opener for tests: records every address and answers `answer`, a moment later, or holds
/// the answers back until completePending() while `holds`.
class RecordingURLOpener : public KudomatURLOpener
{
    Q_OBJECT
    /// The addresses handed over, in order, fully encoded.
    Q_PROPERTY(QStringList opened READ opened NOTIFY openedChanged)
    /// What the system reports: opened or not.
    Q_PROPERTY(bool answer MEMBER answer NOTIFY settingsChanged)
    /// Keeps the answers back until completePending().
    Q_PROPERTY(bool holds MEMBER holds NOTIFY settingsChanged)

public:
    using KudomatURLOpener::KudomatURLOpener;

    bool answer = true;
    bool holds = false;

    [[nodiscard]] QStringList opened() const { return m_opened; }

    void open(QUrl url, Completion completion) override
    {
        m_opened.append(QString::fromUtf8(url.toEncoded()));
        Q_EMIT openedChanged();
        if (holds) {
            m_pending.append(std::move(completion));
            return;
        }
        QTimer::singleShot(0, this, [completion = std::move(completion), opened = answer] { completion(opened); });
    }

    /// Answers the held-back requests with `opened`.
    Q_INVOKABLE void completePending(bool opened)
    {
        const QList<Completion> pending = std::exchange(m_pending, {});
        for (const Completion &completion : pending)
            completion(opened);
    }

Q_SIGNALS:
    void openedChanged();
    void settingsChanged();

private:
    QStringList m_opened;
    QList<Completion> m_pending;
};
