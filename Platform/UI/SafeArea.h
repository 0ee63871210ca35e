#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

/// The edges of a window that content must keep clear of, in logical pixels. Backgrounds extend
/// under them; screens inset their content by them.
class SafeArea : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window; reach it through Presentation.safeArea")
    /// Height taken at the top by the system (status bar); 0 on a desktop window.
    Q_PROPERTY(qreal top READ top WRITE setTop NOTIFY changed)
    /// Height taken at the bottom by the system (home indicator); 0 on a desktop window.
    Q_PROPERTY(qreal bottom READ bottom WRITE setBottom NOTIFY changed)
    /// Height of the app's floating tab bar above `bottom`, margins included; 0 while there is
    /// none. Set by the view that draws the bar. Screens of a tab keep clear of it; covers and
    /// sheets lie above it and do not.
    Q_PROPERTY(qreal tabBar READ tabBar WRITE setTabBar NOTIFY changed)

public:
    explicit SafeArea(QObject *parent = nullptr);

    [[nodiscard]] qreal top() const { return m_top; }
    [[nodiscard]] qreal bottom() const { return m_bottom; }
    [[nodiscard]] qreal tabBar() const { return m_tabBar; }
    void setTop(qreal value);
    void setBottom(qreal value);
    void setTabBar(qreal value);

Q_SIGNALS:
    void changed();

private:
    qreal m_top = 0;
    qreal m_bottom = 0;
    qreal m_tabBar = 0;
};
