/*
 * Gives the status screens their alert state and drops the followed document's subscription when
 * the screen leaves.
 */
#include "Look/StatusScreenViewModel.h"

#include "Look/BrivelAlertState.h"

StatusScreenViewModel::StatusScreenViewModel(QObject *parent)
    : ScreenViewModel(parent)
    , m_alertState(new BrivelAlertState(this))
{
}

StatusScreenViewModel::~StatusScreenViewModel() = default;

void StatusScreenViewModel::disappeared()
{
    // followingChanged fires only when a subscription was actually dropped.
    if (m_cancellables.isEmpty())
        return;
    m_cancellables.clear();
    Q_EMIT followingChanged();
}

void StatusScreenViewModel::enableNotifications()
{
    askForNotifications();
}
