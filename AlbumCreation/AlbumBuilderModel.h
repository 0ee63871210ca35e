#pragma once

#include "Core/Models/AlbumBuilder.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

/// The album being created, shared by the pages of the new-album flow: its name and one row per
/// picked photo, in the order they were added. Every change goes through here, on the GUI thread.
/// Once its document is written (`saved`), what the document and storage hold stays as the
/// screen shows it: the name no longer changes and a photo already stored is not deleted.
class AlbumBuilderModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The album's name as the name page last wrote it; fixed once the album is saved.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    /// Number of photos.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// True while a picked photo is on its way into the album, from the pick until it is added,
    /// refused or its crop cancelled (and while further picks wait behind it).
    Q_PROPERTY(bool importing READ importing NOTIFY importingChanged)
    /// True while the album is being written and uploaded: the pages offer no changes then.
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    /// True once the album's document is written under `name`.
    Q_PROPERTY(bool saved READ saved NOTIFY savedChanged)
    /// Number of photos already stored with the saved album.
    Q_PROPERTY(int storedCount READ storedCount NOTIFY storedChanged)

public:
    enum Role {
        /// The photo's picker identifier; empty when it has none.
        ItemIdentifierRole = Qt::UserRole + 1,
        /// The kept image (QImage); a null image when it has none.
        UiImageRole,
        /// True when the photo is the same picture as one added before it.
        TooSimilarRole,
        /// True once the photo is stored with the saved album: it can no longer be deleted.
        StoredRole,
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
    [[nodiscard]] bool saved() const { return m_saved; }
    /// Marks the album's document as written: from now on the name stays.
    void setSaved();
    [[nodiscard]] int storedCount() const { return int(m_stored.size()); }
    /// True when the photo with this picker identifier is stored with the saved album.
    [[nodiscard]] bool isStored(const QString &identifier) const { return m_stored.contains(identifier); }
    /// Marks the photo with this picker identifier as stored: from now on it stays.
    void markStored(const QString &identifier);

    /// True when a photo with this picker identifier is in the album.
    [[nodiscard]] bool containsIdentifier(const QString &identifier) const;

    /// Adds `item` at the end in one step: when it has a feature print, first stores its distance
    /// to every photo already here that has a print and an identifier (replacing any entry under
    /// its identifier). @throws ServiceError when a distance cannot be computed; nothing changes then.
    void addPhoto(AlbumPhotoItem item);
    /// Removes every photo with this picker identifier, its distances and every distance to it;
    /// nothing when that photo is stored.
    Q_INVOKABLE void deletePicture(const QString &identifier);

Q_SIGNALS:
    void nameChanged();
    void countChanged();
    void importingChanged();
    void lockedChanged();
    void savedChanged();
    void storedChanged();

private:
    void marksChanged();

    AlbumBuilder m_builder;
    bool m_importing = false;
    bool m_locked = false;
    bool m_saved = false;
    QSet<QString> m_stored; // picker identifiers
};
