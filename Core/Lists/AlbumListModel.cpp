#include "Core/Lists/AlbumListModel.h"

AlbumListModel::AlbumListModel(QObject *parent)
    : TypedRecordListModel(
          {"albumId", "name", "status", "albumClass", "userId", "createdAt", "parsedImageUrls", "parsedFirstImageUrl", "statusColor"},
          parent)
{
}

QVariantList AlbumListModel::roleValues(const Album &album) const
{
    return {
        album.id,
        album.name,
        toString(album.status),
        album.albumClass.value_or(QString()),
        album.userId,
        dateTimeValue(album.createdAt),
        urlValues(album.parsedImageUrls()),
        album.parsedFirstImageUrl().value_or(QUrl()),
        album.statusColor(),
    };
}
