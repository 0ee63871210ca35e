#pragma once

#include "Platform/Settings/IniSettings.h"

#include <QObject>

#include <functional>
#include <vector>

/// Stand-in of the system's tracking-permission request: the first request shows a prompt of our
/// own (the UI listens to promptRequested and calls answer()); the answer is kept for the install.
class TrackingAuthorization : public QObject
{
    Q_OBJECT
    /// True while a prompt waits for the user.
    Q_PROPERTY(bool promptVisible READ promptVisible NOTIFY promptVisibleChanged)

public:
    enum class Status {
        NotDetermined,
        Restricted,
        Denied,
        Authorized
    };
    Q_ENUM(Status)

    /// @param settingsFile INI file that keeps the answer.
    explicit TrackingAuthorization(QString settingsFile, QObject *parent = nullptr);

    [[nodiscard]] Status status() const;
    /// Asks for permission; `completion` gets the status on the GUI thread (queued), after the
    /// user answered when the prompt had to be shown.
    void requestAuthorization(std::function<void(Status)> completion);
    [[nodiscard]] bool promptVisible() const { return !m_waiting.empty(); }

    /// The user's answer to the prompt.
    Q_INVOKABLE void answer(bool allow);

Q_SIGNALS:
    /// Every request, answered from the kept decision or not.
    void authorizationRequested();
    void promptRequested();
    void promptVisibleChanged();

private:
    IniSettings m_settings;
    std::vector<std::function<void(Status)>> m_waiting;
};
