#pragma once

#include "Core/Presentation/ViewContext.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AlbumListModel;
class BrivelManager;
Q_MOC_INCLUDE("Core/Hub/BrivelManager.h")
Q_MOC_INCLUDE("Core/Lists/AlbumListModel.h")

/// The Albums tab's list: the signed-in user's albums as the hub publishes them, newest first.
/// The model is absent (`loaded` false) while the hub's list is, so the tab shows nothing; an
/// empty list shows the empty state.
class AlbumsViewMV : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The hub; set once by the screen, from the singleton.
    Q_PROPERTY(BrivelManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    /// The albums, following the hub's list on every change.
    Q_PROPERTY(AlbumListModel *albums READ albums CONSTANT)
    /// The album cards' context: entries that open the album's details.
    Q_PROPERTY(ViewContext cardContext READ cardContext CONSTANT)

public:
    explicit AlbumsViewMV(QObject *parent = nullptr);

    [[nodiscard]] BrivelManager *manager() const;
    void setManager(BrivelManager *manager);
    [[nodiscard]] AlbumListModel *albums() const { return m_albums; }
    [[nodiscard]] static ViewContext cardContext() { return ViewContext::details(); }

Q_SIGNALS:
    void managerChanged();

private:
    QPointer<BrivelManager> m_manager;
    AlbumListModel *m_albums;
};
