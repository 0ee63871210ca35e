/*
 * Turns an album into a list row through one role table: each entry names a role, gives the album
 * key it shows (or none) and reads its value. The model's role names and each row's values both
 * come from that one table, so the two cannot fall out of step.
 */
#include "Core/Lists/AlbumListModel.h"

constexpr std::array<RoleSpec<Album>, 9> AlbumListModel::roleTable()
{
    // Entry order is column order: RecordListModel reads role r from column r minus Qt::UserRole
    // minus one, so entries must follow the Role enum. firstImageURL and statusColor are computed
    // and tied to no stored key.
    return {{
        {"albumId", Album::CodingKeys::id,
         [](const Album &album) -> QVariant { return album.id; }},
        {"name", Album::CodingKeys::name,
         [](const Album &album) -> QVariant { return album.name; }},
        {"status", Album::CodingKeys::status,
         [](const Album &album) -> QVariant { return toString(album.status); }},
        {"albumClass", Album::CodingKeys::albumClass,
         [](const Album &album) -> QVariant { return album.albumClass.value_or(QString()); }},
        {"userId", Album::CodingKeys::userId,
         [](const Album &album) -> QVariant { return album.userId; }},
        {"createdAt", Album::CodingKeys::createdAt,
         [](const Album &album) -> QVariant { return dateTimeValue(album.createdAt); }},
        {"imageURLs", Album::CodingKeys::imageUrls,
         [](const Album &album) -> QVariant { return urlValues(album.imageURLs()); }},
        {"firstImageURL", std::nullopt,
         [](const Album &album) -> QVariant { return album.firstImageURL().value_or(QUrl()); }},
        {"statusColor", std::nullopt,
         [](const Album &album) -> QVariant { return album.statusColor(); }},
    }};
}

AlbumListModel::AlbumListModel(QObject *parent)
    : TypedRecordListModel(roleNamesOf(roleTable()), parent)
{
    // A table longer or shorter than the enum would shift every later column; these checks stop
    // the build instead.
    static_assert(roleTable().size() == StatusColorRole - IdRole + 1, "one entry a role");
    static_assert(showsEachKeyOnce(roleTable()), "every key of the record has its role");
}

QVariantList AlbumListModel::roleValues(const Album &album) const
{
    // Static, so the table is made once rather than for every row.
    static constexpr auto roles = roleTable();
    return roleValuesOf(roles, album);
}
