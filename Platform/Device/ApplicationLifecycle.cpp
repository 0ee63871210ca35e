/*
 * Turns QGuiApplication state changes into willEnterForeground signals, skipping the first
 * activation.
 */
#include "Platform/Device/ApplicationLifecycle.h"

#include <QGuiApplication>

GuiApplicationLifecycle::GuiApplicationLifecycle(QObject *parent)
    : ApplicationLifecycle(parent)
{
    m_isActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    m_hasBeenActive = m_isActive;
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &GuiApplicationLifecycle::onStateChanged);
}

void GuiApplicationLifecycle::onStateChanged(Qt::ApplicationState state)
{
    const bool active = state == Qt::ApplicationActive;
    // Only a change into Active from another state, after an earlier activation, counts as a
    // return; repeated Active reports are ignored.
    if (active && !m_isActive && m_hasBeenActive)
        postWillEnterForeground();
    m_isActive = active;
    m_hasBeenActive = m_hasBeenActive || active;
}
