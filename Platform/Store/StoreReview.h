#pragma once

#include "Platform/Settings/IniSettings.h"

#include <QDateTime>
#include <QObject>

/// Stand-in of the store's review request: a small rating prompt of our own. Like the store's,
/// it decides itself whether to show: at most three prompts in 365 days, none while one is open,
/// none that its settings file cannot record.
/// The UI shows the prompt while `promptVisible` and reports the answer through answer().
class StoreReview : public QObject
{
    Q_OBJECT
    /// True while the rating prompt waits for the user.
    Q_PROPERTY(bool promptVisible READ promptVisible NOTIFY promptVisibleChanged)

public:
    /// @param settingsFile INI file keeping when prompts were shown and the last rating.
    explicit StoreReview(QString settingsFile, QObject *parent = nullptr);

    /// Asks for the rating prompt; the request may be ignored (see the class).
    Q_INVOKABLE virtual void requestReview();
    [[nodiscard]] bool promptVisible() const { return m_promptVisible; }
    /// The user's answer: 1 to 5 stars, 0 for "Not Now".
    Q_INVOKABLE void answer(int stars);
    /// The last rating given; 0 when none.
    [[nodiscard]] int lastRating() const;
    /// Replaces the clock (tests).
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

Q_SIGNALS:
    void promptVisibleChanged();
    /// A request arrived (shown or not).
    void reviewRequested(bool shown);

private:
    IniSettings m_settings;
    bool m_promptVisible = false;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTimeUtc(); };
};
