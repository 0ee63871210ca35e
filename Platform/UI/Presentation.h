#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AlertQueue;
class BarAppearance;
class PresentationContext;
class QQuickItem;
class QQuickWindow;
Q_MOC_INCLUDE("Platform/UI/AlertQueue.h")
Q_MOC_INCLUDE("Platform/UI/BarAppearance.h")
Q_MOC_INCLUDE("Platform/UI/PresentationContext.h")

/// Attached to any item or window: the presentation context of the window it is shown in and
/// the bar appearances. `Presentation.context` is null while the item is in no window, and on
/// objects that are neither (a Popup: attach to one of its items instead).
class Presentation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Attached only: Presentation.context")
    QML_ATTACHED(Presentation)
    Q_PROPERTY(PresentationContext *context READ context NOTIFY contextChanged)
    /// Shortcuts into the context; 0 or null while there is none.
    Q_PROPERTY(AlertQueue *alerts READ alerts NOTIFY alertsChanged)
    Q_PROPERTY(int topCoverLevel READ topCoverLevel NOTIFY presentationsChanged)
    Q_PROPERTY(qreal safeAreaTop READ safeAreaTop NOTIFY safeAreaChanged)
    Q_PROPERTY(qreal safeAreaBottom READ safeAreaBottom NOTIFY safeAreaChanged)
    Q_PROPERTY(qreal tabBarInset READ tabBarInset NOTIFY safeAreaChanged)
    Q_PROPERTY(QString colorScheme READ colorScheme NOTIFY colorSchemeChanged)
    /// The process-wide bar looks (BarAppearance::navigationBar() and tabBar()).
    Q_PROPERTY(BarAppearance *navigationBar READ navigationBar CONSTANT)
    Q_PROPERTY(BarAppearance *tabBar READ tabBar CONSTANT)
    /// The widest a screen's content, a sheet or a banner gets, in px: on a wide window they keep
    /// a phone's column, centred.
    Q_PROPERTY(qreal maximumContentWidth READ maximumContentWidth CONSTANT)
    /// The height of the bar every screen draws below the safe area's top, in px.
    Q_PROPERTY(qreal navigationBarHeight READ navigationBarHeight CONSTANT)

public:
    static constexpr qreal MaximumContentWidth = 560;
    static constexpr qreal NavigationBarHeight = 44;

    explicit Presentation(QObject *attachee = nullptr);
    static Presentation *qmlAttachedProperties(QObject *object);

    [[nodiscard]] PresentationContext *context() const { return m_context; }
    [[nodiscard]] AlertQueue *alerts() const;
    [[nodiscard]] int topCoverLevel() const;
    [[nodiscard]] qreal safeAreaTop() const;
    [[nodiscard]] qreal safeAreaBottom() const;
    [[nodiscard]] qreal tabBarInset() const;
    [[nodiscard]] QString colorScheme() const;
    [[nodiscard]] BarAppearance *navigationBar() const;
    [[nodiscard]] BarAppearance *tabBar() const;
    [[nodiscard]] qreal maximumContentWidth() const { return MaximumContentWidth; }
    [[nodiscard]] qreal navigationBarHeight() const { return NavigationBarHeight; }

Q_SIGNALS:
    void contextChanged();
    void alertsChanged();
    void presentationsChanged();
    void safeAreaChanged();
    void colorSchemeChanged();

private:
    void resolve();

    QObject *m_attachee;
    QPointer<PresentationContext> m_context;
    QList<QMetaObject::Connection> m_connections;
};
