#pragma once

#include "Core/Presentation/BrivelAlert.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// A screen's alert state: whether its alert is shown and which BrivelAlert it shows. Raising
/// sets both at once; the alert's closing clears the flag and keeps the case. Without a case
/// the texts are empty. Shown by BrivelAlertView.
class BrivelAlertState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// True while the alert is to be shown; the alert view sets it back to false on closing.
    Q_PROPERTY(bool isPresented READ isPresented WRITE setPresented NOTIFY isPresentedChanged)
    /// True once a case was raised.
    Q_PROPERTY(bool hasAlert READ hasAlert NOTIFY alertChanged)
    Q_PROPERTY(QString title READ title NOTIFY alertChanged)
    Q_PROPERTY(QString message READ message NOTIFY alertChanged)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY alertChanged)
    /// The same text as `buttonTitle`.
    Q_PROPERTY(QString buttonText READ buttonTitle NOTIFY alertChanged)

public:
    explicit BrivelAlertState(QObject *parent = nullptr);

    /// Shows `alert`: the case and the flag are set together.
    void raise(const BrivelAlert &alert);
    /// Raises the case named `name` (as BrivelAlert::toString names it); unknown names are ignored.
    Q_INVOKABLE void raise(const QString &name, qint64 value = 0);

    [[nodiscard]] bool isPresented() const { return m_presented; }
    void setPresented(bool presented);
    [[nodiscard]] const std::optional<BrivelAlert> &alert() const { return m_alert; }
    [[nodiscard]] bool hasAlert() const { return m_alert.has_value(); }
    [[nodiscard]] QString title() const { return m_alert ? m_alert->title() : QString(); }
    [[nodiscard]] QString message() const { return m_alert ? m_alert->message() : QString(); }
    [[nodiscard]] QString buttonTitle() const { return m_alert ? m_alert->buttonTitle() : QString(); }
    [[nodiscard]] QString buttonText() const { return buttonTitle(); }

Q_SIGNALS:
    void isPresentedChanged();
    void alertChanged();

private:
    bool m_presented = false;
    std::optional<BrivelAlert> m_alert;
};
