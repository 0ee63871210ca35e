#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

/// Attached to a Flickable that scrolls sideways only (a bar of chips): while `enabled`, a
/// vertical wheel step over it scrolls it sideways, down and up moving towards its end and its
/// start, as desktop apps do with such strips; a sideways step (a tilted wheel, a trackpad) stays
/// as it is. A step it cannot take (the strip at that end, or not overflowing) goes on to what
/// lies below, as before.
class SidewaysWheel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Attached only: SidewaysWheel.enabled")
    QML_ATTACHED(SidewaysWheel)
    /// Off by default.
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit SidewaysWheel(QObject *attachee = nullptr);
    static SidewaysWheel *qmlAttachedProperties(QObject *object);

    [[nodiscard]] bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void enabledChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickItem> m_strip;
    bool m_enabled = false;
    bool m_sending = false;
};
