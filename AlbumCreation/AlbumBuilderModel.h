#pragma once

#include "Core/Models/AlbumBuilder.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

/// The album being created, shared by the pages of the new-album flow: its name and one row per
/// picked photo, in the order they were added. Every change goes through here, on the GUI thread.
class AlbumBuilderModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The album's name as the name page last wrote it.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    /// Number of photos.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// True while a picked photo is on its way into the album (after its crop, before it is added).
    Q_PROPERTY(bool importing READ importing NOTIFY importingChanged)
    /// True while the album is being written and uploaded: the pages offer no changes then.
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)

public:
    enum Role {
        /// The photo's picker identifier; empty when it has none.
        ItemIdentifierRole = Qt::UserRole + 1,
        /// The kept image (QImage); a null image when it has none.
        UiImageRole,
        /// True when the photo is the same picture as one added before it.
        TooSimilarRole,
    };

    explicit AlbumBuilderModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_builder.inputImageItems.size());
    }
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const AlbumBuilder &builder() const { return m_builder; }
    [[nodiscard]] QString name() const { return m_builder.name; }
    void setName(const QString &name);
    [[nodiscard]] int count() const { return rowCount(); }
    [[nodiscard]] bool importing() const { return m_importing; }
    void setImporting(bool importing);
    [[nodiscard]] bool locked() const { return m_locked; }
    void setLocked(bool locked);

    /// True when a photo with this picker identifier is in the album.
    [[nodiscard]] bool containsIdentifier(const QString &identifier) const;

    /// Adds `item` at the end in one step: when it has a feature print, first stores its distance
    /// to every photo already here that has a print and an identifier (replacing any entry under
    /// its identifier). @throws ServiceError when a distance cannot be computed; nothing changes then.
    void addPhoto(AlbumPhotoItem item);
    /// Removes every photo with this picker identifier, its distances and every distance to it.
    Q_INVOKABLE void deletePicture(const QString &identifier);

Q_SIGNALS:
    void nameChanged();
    void countChanged();
    void importingChanged();
    void lockedChanged();

private:
    void marksChanged();

    AlbumBuilder m_builder;
    bool m_importing = false;
    bool m_locked = false;
};
