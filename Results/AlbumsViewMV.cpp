/*
 * Owns the albums list model and, each time the manager changes, re-points it at the hub's user
 * albums and their change signal.
 */
#include "Results/AlbumsViewMV.h"

#include "Core/Hub/BrivelManager.h"
#include "Core/Lists/AlbumListModel.h"

AlbumsViewMV::AlbumsViewMV(QObject *parent)
    : ScreenViewModel(parent)
    , m_albums(new AlbumListModel(this))
{
    connect(this, &ScreenViewModel::managerChanged, this, [this] {
        m_albums->follow(manager(), &BrivelManager::userAlbums, &BrivelManager::userAlbumsChanged);
    });
}
