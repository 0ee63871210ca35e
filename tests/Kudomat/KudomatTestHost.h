#pragma once

// The host of the rate-the-app flow in its Quick tests.

#include "Kudomat/KudomatConfiguration.h"

#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

#include <QCoroSignal>

/// The host of the flow in the tests: makes its configuration and counts the rewards.
class KudomatTestHost : public QObject
{
    Q_OBJECT
    /// Rewards begun and rewards granted in full since reset().
    Q_PROPERTY(int rewardsStarted READ rewardsStarted NOTIFY rewardsChanged)
    Q_PROPERTY(int rewardsGranted READ rewardsGranted NOTIFY rewardsChanged)
    /// Rewards wait for releaseRewards() to finish, as a call to a server would take its time.
    Q_PROPERTY(bool holdsRewards MEMBER m_holdsRewards NOTIFY rewardsChanged)

public:
    [[nodiscard]] int rewardsStarted() const { return m_started; }
    [[nodiscard]] int rewardsGranted() const { return m_granted; }

    /// A configuration for "Brivel" (store id 1234567, 5 coins, support@example.com, a drawn
    /// icon), with the entries of `fields` in place of those.
    Q_INVOKABLE QVariant configuration(const QVariantMap &fields)
    {
        KudomatConfiguration result;
        result.appIcon = QUrl(fields.value(QStringLiteral("appIcon"), iconFile()).toString());
        result.appName = fields.value(QStringLiteral("appName"), QStringLiteral("Brivel")).toString();
        result.appIdentifier = fields.value(QStringLiteral("appIdentifier"), QStringLiteral("1234567")).toString();
        result.numberOfCredits = fields.value(QStringLiteral("numberOfCredits"), 5).toLongLong();
        result.creditsName = fields.value(QStringLiteral("creditsName"), QStringLiteral("coins")).toString();
        result.supportEmail = fields.value(QStringLiteral("supportEmail"), QStringLiteral("support@example.com")).toString();
        result.rewardAction = [host = QPointer(this)] { return grant(host); };
        return QVariant::fromValue(result);
    }

    Q_INVOKABLE void reset()
    {
        m_started = 0;
        m_granted = 0;
        m_holdsRewards = false;
        Q_EMIT rewardsChanged();
    }

    /// Lets the held rewards finish.
    Q_INVOKABLE void releaseRewards() { Q_EMIT rewardsReleased(); }

Q_SIGNALS:
    void rewardsChanged();
    void rewardsReleased();

private:
    static QCoro::Task<> grant(QPointer<KudomatTestHost> host)
    {
        if (!host)
            co_return;
        ++host->m_started;
        Q_EMIT host->rewardsChanged();
        if (host->m_holdsRewards)
            co_await qCoro(host.get(), &KudomatTestHost::rewardsReleased);
        if (!host)
            co_return;
        ++host->m_granted;
        Q_EMIT host->rewardsChanged();
    }

    QString iconFile()
    {
        const QString path = m_folder.filePath(QStringLiteral("icon.png"));
        if (!QFile::exists(path)) {
            QImage icon(180, 180, QImage::Format_ARGB32_Premultiplied);
            icon.fill(Qt::transparent);
            QPainter painter(&icon);
            painter.setRenderHint(QPainter::Antialiasing);
            QLinearGradient fill(0, 0, 180, 180);
            fill.setColorAt(0, QColor(255, 156, 83));
            fill.setColorAt(1, QColor(218, 3, 71));
            painter.setBrush(fill);
            painter.setPen(Qt::NoPen);
            painter.drawRoundedRect(QRectF(0, 0, 180, 180), 40, 40);
            painter.setBrush(Qt::white);
            painter.drawEllipse(QPointF(90, 100), 42, 38);
            painter.drawEllipse(QPointF(52, 52), 16, 20);
            painter.drawEllipse(QPointF(128, 52), 16, 20);
            painter.end();
            icon.save(path);
        }
        return QUrl::fromLocalFile(path).toString();
    }

    QTemporaryDir m_folder;
    int m_started = 0;
    int m_granted = 0;
    bool m_holdsRewards = false;
};
