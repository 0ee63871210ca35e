#include "Results/AlbumsViewMV.h"

#include "Core/Hub/BrivelManager.h"
#include "Core/Lists/AlbumListModel.h"

AlbumsViewMV::AlbumsViewMV(QObject *parent)
    : QObject(parent)
    , m_albums(new AlbumListModel(this))
{
}

BrivelManager *AlbumsViewMV::manager() const { return m_manager; }

void AlbumsViewMV::setManager(BrivelManager *manager)
{
    if (m_manager == manager)
        return;
    m_manager = manager;
    m_albums->follow(manager, &BrivelManager::userAlbums, &BrivelManager::userAlbumsChanged);
    Q_EMIT managerChanged();
}
