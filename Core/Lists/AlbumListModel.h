#pragma once

#include "Core/Lists/RoleTable.h"
#include "Core/Lists/TypedRecordListModel.h"
#include "Core/Models/Album.h"

/// One row per album, in the list's order (the Albums tab, album selection).
// The template adds no meta-object of its own, so moc is shown the class it derives from; QML
// tools then see RecordListModel's properties on this model.
#ifdef Q_MOC_RUN
class AlbumListModel : public RecordListModel
#else
class AlbumListModel : public TypedRecordListModel<Album>
#endif
{
    Q_OBJECT

public:
    enum Role {
        /// QString: the album's id.
        IdRole = Qt::UserRole + 1,
        /// QString.
        NameRole,
        /// QString: "new", "pending", "trained" or "failed".
        StatusRole,
        /// QString: "human" or "animal"; empty when the album has no class.
        AlbumClassRole,
        /// QString: the owner's user id.
        UserIdRole,
        /// QDateTime (UTC); invalid until the server has set it.
        CreatedAtRole,
        /// QVariantList of QUrl: every photo address that parses, in order; empty when none.
        ImageURLsRole,
        /// QUrl: the cover photo; empty when there is none or its address does not parse.
        FirstImageURLRole,
        /// QColor: the status badge's colour in the running flavour.
        StatusColorRole,
    };
    Q_ENUM(Role)

    /// Role names: albumId, name, status, albumClass, userId, createdAt, imageURLs,
    /// firstImageURL, statusColor.
    explicit AlbumListModel(QObject *parent = nullptr);

protected:
    [[nodiscard]] QString recordId(const Album &album) const override { return album.id; }
    [[nodiscard]] QVariantList roleValues(const Album &album) const override;

private:
    /// The roles in Role order: each one's name, the record key it shows and how it is read.
    static constexpr std::array<RoleSpec<Album>, 9> roleTable();
};
