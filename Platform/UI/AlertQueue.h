#pragma once

#include "Platform/UI/AlertRequest.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

/// The alerts and confirmation dialogs of one window, first in, first out. Only the head is on
/// screen; the next one is shown once the head has been answered. It may exist before any window
/// (an error announced at start-up waits here until a window shows it).
class AlertQueue : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// True while a request waits or is on screen.
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY currentChanged)
    /// The head request; the empty one (id 0) when the queue is empty.
    Q_PROPERTY(AlertRequest current READ current NOTIFY currentChanged)
    /// Number of requests waiting, the one on screen included.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    /// The request's and the button's own, under the queue's name (`AlertQueue::Role::Cancel`).
    using Style = AlertRequest::Style;
    using Role = AlertButton::Role;

    explicit AlertQueue(QObject *parent = nullptr);

    /// Appends an alert; returns its id. Without buttons it gets one "OK" button.
    int enqueue(Style style, const QString &title, const QString &message, QList<AlertButton> buttons,
                bool titleVisible = true, bool showsCancel = true);

    /// Appends an alert from QML: `buttons` holds texts or {text, role} maps. Returns its id.
    Q_INVOKABLE int showAlert(const QString &title, const QString &message, const QVariantList &buttons = {});
    /// Appends a confirmation dialog (an action sheet); returns its id. Without `showsCancel` it
    /// has no cancel button of its own: only its actions or a tap outside close it.
    Q_INVOKABLE int showConfirmationDialog(const QString &title, bool titleVisible, const QString &message,
                                           const QVariantList &buttons, bool showsCancel = true);

    /// Records the answer to the request `id`: `buttonIndex` is the chosen button, -1 when it was
    /// closed without one. Removes it and announces `answered`. Unknown ids are ignored.
    Q_INVOKABLE void answer(int id, int buttonIndex);
    /// Takes the request `id` back (its presenter went away); announces `answered` with -1.
    Q_INVOKABLE void withdraw(int id);
    /// True while the request `id` waits or is on screen.
    Q_INVOKABLE bool contains(int id) const;

    [[nodiscard]] bool hasCurrent() const { return !m_requests.isEmpty(); }
    [[nodiscard]] AlertRequest current() const { return m_requests.isEmpty() ? AlertRequest() : m_requests.constFirst(); }
    [[nodiscard]] int count() const { return int(m_requests.size()); }
    [[nodiscard]] const QList<AlertRequest> &requests() const { return m_requests; }

public Q_SLOTS:
    /// The app-wide error alert: title "Error", the description as message, one "Close" button.
    /// Every call shows one alert, equal descriptions included.
    void showError(const QString &description);

Q_SIGNALS:
    void currentChanged();
    void countChanged();
    /// The request `id` is gone: answered with `buttonIndex`, or -1 (closed without a button, or
    /// withdrawn).
    void answered(int id, int buttonIndex);

private:
    static QList<AlertButton> buttonsFrom(const QVariantList &list);
    void remove(qsizetype index, int buttonIndex);

    QList<AlertRequest> m_requests;
    int m_nextId = 1;
};
