/*
 * Keeps one alert case and a shown flag for QML, emitting change signals only when a value
 * actually changes.
 */
#include "Look/BrivelAlertState.h"

BrivelAlertState::BrivelAlertState(QObject *parent)
    : QObject(parent)
{
}

void BrivelAlertState::raise(const BrivelAlert &alert)
{
    const bool changed = m_alert != alert;
    m_alert = alert;
    if (changed)
        Q_EMIT alertChanged();
    // Raising again while shown shows the new texts on the next presentation.
    if (m_presented) {
        m_presented = false;
        Q_EMIT isPresentedChanged();
    }
    m_presented = true;
    Q_EMIT isPresentedChanged();
}

void BrivelAlertState::raise(const QString &name, qint64 value)
{
    if (const auto alert = BrivelAlert::fromString(name, value))
        raise(*alert);
}

void BrivelAlertState::setPresented(bool presented)
{
    if (m_presented == presented)
        return;
    m_presented = presented;
    Q_EMIT isPresentedChanged();
}
