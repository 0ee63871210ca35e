/*
 * Owns the generations list model and re-points it at the hub's user generations, and their change
 * signal, whenever the manager changes.
 */
#include "Results/HistoryViewMV.h"

#include "Core/Hub/BrivelManager.h"
#include "Core/Lists/GenerationListModel.h"

HistoryViewMV::HistoryViewMV(QObject *parent)
    : ScreenViewModel(parent)
    , m_generations(new GenerationListModel(this))
{
    connect(this, &ScreenViewModel::managerChanged, this, [this] {
        m_generations->follow(manager(), &BrivelManager::userGenerations, &BrivelManager::userGenerationsChanged);
    });
}

HistoryViewMV::~HistoryViewMV() = default;
