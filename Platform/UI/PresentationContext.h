#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class AlertQueue;
class KeyboardNavigation;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class SafeArea;
Q_MOC_INCLUDE("Platform/UI/AlertQueue.h")
Q_MOC_INCLUDE("Platform/UI/SafeArea.h")
Q_MOC_INCLUDE(<QQuickItem>)

/// What one window presents: the open full-screen covers and sheets in the order they were opened
/// (each at a level, 1 for the first), the queue of its alerts and its safe area. Made on first
/// use and owned by the window.
class PresentationContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window; reach it through Presentation.context")
    /// The alerts of this window; its own queue unless another was set.
    Q_PROPERTY(AlertQueue *alerts READ alerts WRITE setAlerts NOTIFY alertsChanged)
    Q_PROPERTY(SafeArea *safeArea READ safeArea CONSTANT)
    /// Number of open presentations (covers and sheets).
    Q_PROPERTY(int depth READ depth NOTIFY presentationsChanged)
    /// Level of the highest open full-screen cover; 0 when none is open. A screen at a lower
    /// level is hidden by it.
    Q_PROPERTY(int topCoverLevel READ topCoverLevel NOTIFY presentationsChanged)
    /// "dark" or "light": the colour scheme of the kit's own alerts, dialogs and menus.
    Q_PROPERTY(QString colorScheme READ colorScheme WRITE setColorScheme NOTIFY colorSchemeChanged)
    /// The item that shows this window's alerts; null until it is made.
    Q_PROPERTY(QQuickItem *alertHost READ alertHost NOTIFY alertHostChanged)
    /// True from a Tab until the next pointer press: the control with the keys shows its ring.
    Q_PROPERTY(bool focusVisible READ focusVisible NOTIFY focusVisibleChanged)

public:
    /// The context of `window`, made on first call. Null for a null window.
    [[nodiscard]] static PresentationContext *of(QQuickWindow *window);

    [[nodiscard]] AlertQueue *alerts() const;
    /// Shows `queue`'s alerts in this window instead of the own queue (null: the own queue).
    void setAlerts(AlertQueue *queue);
    [[nodiscard]] SafeArea *safeArea() const { return m_safeArea; }
    [[nodiscard]] int depth() const;
    [[nodiscard]] int topCoverLevel() const;
    [[nodiscard]] QString colorScheme() const { return m_colorScheme; }
    void setColorScheme(const QString &scheme);

    /// Opens `presentation` above the others; returns its level (an open one keeps its level).
    /// `hidesBelow` is true for a full-screen cover, false for a sheet.
    Q_INVOKABLE int open(QObject *presentation, bool hidesBelow);
    /// Closes `presentation` and every presentation opened above it; each of them finds itself
    /// no longer open on `presentationsChanged`.
    Q_INVOKABLE void close(QObject *presentation);
    /// True while `presentation` is open.
    Q_INVOKABLE bool isOpen(QObject *presentation) const;
    /// Level of an open presentation; 0 when it is not open.
    Q_INVOKABLE int levelOf(QObject *presentation) const;

    /// The alert presenter of this window, made from `engine` (its file loaded) when the queue
    /// first has an alert to show, not before.
    void ensureAlertHost(QQmlEngine *engine);
    /// Called by an alert presenter built into the window (AppWindow) so none is made.
    Q_INVOKABLE void registerAlertHost(QQuickItem *host);
    [[nodiscard]] QQuickItem *alertHost() const { return m_alertHost; }
    [[nodiscard]] bool focusVisible() const;

Q_SIGNALS:
    void alertsChanged();
    void presentationsChanged();
    void colorSchemeChanged();
    void alertHostChanged();
    void focusVisibleChanged();

private Q_SLOTS:
    void presentationDestroyed();
    void alertWaiting();

private:
    explicit PresentationContext(QQuickWindow *window);
    void prune();
    void createAlertHost(QQmlEngine *engine);
    void watchAlerts();

    struct Entry
    {
        QPointer<QObject> presentation;
        bool hidesBelow = false;
    };

    QQuickWindow *m_window;
    AlertQueue *m_ownAlerts;
    QPointer<AlertQueue> m_alerts;
    SafeArea *m_safeArea;
    KeyboardNavigation *m_keys;
    QList<Entry> m_entries;
    QString m_colorScheme = QStringLiteral("light");
    QPointer<QQuickItem> m_alertHost;
    QPointer<QQmlEngine> m_engine;
    QMetaObject::Connection m_alertsWatch;
    bool m_hostPending = false;
};
