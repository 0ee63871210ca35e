#include "Results/HistoryViewMV.h"

#include "Core/Hub/BrivelManager.h"
#include "Core/Lists/GenerationListModel.h"

HistoryViewMV::HistoryViewMV(QObject *parent)
    : QObject(parent)
    , m_generations(new GenerationListModel(this))
{
}

HistoryViewMV::~HistoryViewMV() = default;

BrivelManager *HistoryViewMV::manager() const
{
    return m_manager;
}

void HistoryViewMV::setManager(BrivelManager *manager)
{
    if (m_manager == manager)
        return;
    m_manager = manager;
    m_generations->follow(manager, &BrivelManager::userGenerations, &BrivelManager::userGenerationsChanged);
    Q_EMIT managerChanged();
}
