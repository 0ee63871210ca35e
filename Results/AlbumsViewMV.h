#pragma once

#include "Core/Presentation/ViewContext.h"
#include "Core/Presentation/ScreenViewModel.h"

#include <QtQml/qqmlregistration.h>

class AlbumListModel;
Q_MOC_INCLUDE("Core/Lists/AlbumListModel.h")

/// The Albums tab's list: the signed-in user's albums as the hub publishes them, newest first.
/// The model is absent (`loaded` false) while the hub's list is, so the tab shows nothing; an
/// empty list shows the empty state.
class AlbumsViewMV : public ScreenViewModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The albums, following the hub's list on every change.
    Q_PROPERTY(AlbumListModel *albums READ albums CONSTANT)
    /// The album cards' context: entries that open the album's details.
    Q_PROPERTY(ViewContext cardContext READ cardContext CONSTANT)

public:
    explicit AlbumsViewMV(QObject *parent = nullptr);

    [[nodiscard]] AlbumListModel *albums() const { return m_albums; }
    [[nodiscard]] static ViewContext cardContext() { return ViewContext::details(); }

private:
    AlbumListModel *m_albums;
};
