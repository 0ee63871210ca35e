/*
 * Presents the album being built as a flat list model over the builder's photos, and guards its
 * name, photos and stored marks. addPhoto measures a new photo's feature-print distance to each
 * earlier photo before appending its row. deletePicture removes rows and the distances in both
 * directions. After either, marksChanged re-announces every row's similarity flag, since one add
 * or delete may change the flag of any row. setSaved freezes the name, and markStored pins photos
 * so that deletePicture refuses them.
 */
#include "AlbumCreation/AlbumBuilderModel.h"

using namespace Qt::StringLiterals;

AlbumBuilderModel::AlbumBuilderModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

QVariant AlbumBuilderModel::data(const QModelIndex &index, int role) const
{
    // Rejects child indexes and rows out of range, so at() below always gets a valid row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AlbumPhotoItem &item = m_builder.inputImageItems.at(index.row());
    switch (role) {
    case ItemIdentifierRole:
        return item.photosPickerItem.itemIdentifierText();
    case UiImageRole:
        return item.uiImage.value_or(QImage());
    case TooSimilarRole:
        return m_builder.isPictureAlreadyUsed(item);
    case StoredRole:
        return isStored(item.photosPickerItem.itemIdentifierText());
    default:
        return {};
    }
}

QHash<int, QByteArray> AlbumBuilderModel::roleNames() const
{
    return {{ItemIdentifierRole, "itemIdentifier"}, {UiImageRole, "uiImage"}, {TooSimilarRole, "tooSimilar"}, {StoredRole, "stored"}};
}

void AlbumBuilderModel::setName(const QString &name)
{
    // Once saved, a new name is ignored silently, so a saved album keeps the name its document was
    // written under.
    if (m_builder.name == name || m_saved)
        return;
    m_builder.name = name;
    Q_EMIT nameChanged();
}

void AlbumBuilderModel::setImporting(bool importing)
{
    if (m_importing == importing)
        return;
    m_importing = importing;
    Q_EMIT importingChanged();
}

void AlbumBuilderModel::setLocked(bool locked)
{
    if (m_locked == locked)
        return;
    m_locked = locked;
    Q_EMIT lockedChanged();
}

void AlbumBuilderModel::setSaved()
{
    if (m_saved)
        return;
    m_saved = true;
    Q_EMIT savedChanged();
}

void AlbumBuilderModel::markStored(const QString &identifier)
{
    // An empty identifier is never stored, and a repeat changes nothing and emits no signals.
    if (identifier.isEmpty() || m_stored.contains(identifier))
        return;
    m_stored.insert(identifier);
    // Every row carrying the identifier is refreshed, duplicates included.
    for (int row = 0; row < count(); ++row) {
        if (m_builder.inputImageItems.at(row).photosPickerItem.itemIdentifier == identifier)
            Q_EMIT dataChanged(index(row), index(row), {StoredRole});
    }
    Q_EMIT storedChanged();
}

bool AlbumBuilderModel::containsIdentifier(const QString &identifier) const
{
    for (const AlbumPhotoItem &item : m_builder.inputImageItems) {
        if (item.photosPickerItem.itemIdentifier == identifier)
            return true;
    }
    return false;
}

void AlbumBuilderModel::addPhoto(AlbumPhotoItem item)
{
    const std::optional<QString> identifier = item.photosPickerItem.itemIdentifier;
    if (item.fingerPrint && identifier) {
        // Every distance is computed before anything is written, so a failure changes nothing.
        QHash<QString, float> distances;
        for (const AlbumPhotoItem &earlier : std::as_const(m_builder.inputImageItems)) {
            if (earlier.fingerPrint && earlier.photosPickerItem.itemIdentifier)
                distances.insert(*earlier.photosPickerItem.itemIdentifier, item.fingerPrint->distance(*earlier.fingerPrint));
        }
        // insert replaces any table already kept under this identifier, so a photo re-added with
        // the same identifier gets fresh distances.
        m_builder.fingerPrintDistances.insert(*identifier, distances);
    }
    // Taken before the append: with 3 photos, the new one becomes row 3.
    const int row = count();
    beginInsertRows({}, row, row);
    m_builder.inputImageItems.append(std::move(item));
    endInsertRows();
    marksChanged();
    Q_EMIT countChanged();
}

void AlbumBuilderModel::deletePicture(const QString &identifier)
{
    if (m_stored.contains(identifier))
        return;
    bool removed = false;
    // Walks from the last row down, so removing a row never shifts rows still to be visited.
    for (int row = count() - 1; row >= 0; --row) {
        if (m_builder.inputImageItems.at(row).photosPickerItem.itemIdentifier != identifier)
            continue;
        beginRemoveRows({}, row, row);
        m_builder.inputImageItems.removeAt(row);
        endRemoveRows();
        removed = true;
    }
    // Distances are cleared even when no row matched.
    m_builder.fingerPrintDistances.remove(identifier);
    for (auto &distances : m_builder.fingerPrintDistances)
        distances.remove(identifier);
    marksChanged();
    if (removed)
        Q_EMIT countChanged();
}

void AlbumBuilderModel::marksChanged()
{
    if (count() > 0)
        Q_EMIT dataChanged(index(0), index(count() - 1), {TooSimilarRole});
}
