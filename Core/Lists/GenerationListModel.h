#pragma once

#include "Core/Lists/RoleTable.h"
#include "Core/Lists/TypedRecordListModel.h"
#include "Core/Models/Generation.h"

/// One row per generation, in the list's order (the History tab, a theme's examples).
// The template adds no meta-object of its own, so moc is shown the class it derives from; QML
// tools then see RecordListModel's properties on this model.
#ifdef Q_MOC_RUN
class GenerationListModel : public RecordListModel
#else
class GenerationListModel : public TypedRecordListModel<Generation>
#endif
{
    Q_OBJECT

public:
    enum Role {
        /// QString: the generation's id.
        IdRole = Qt::UserRole + 1,
        /// QString: the album it renders.
        AlbumIdRole,
        /// QString.
        ThemeIdRole,
        /// QString.
        ThemeNameRole,
        /// QString: "new", "pending", "success" or "failed".
        StatusRole,
        /// QString: the owner's user id.
        UserIdRole,
        /// QDateTime (UTC); invalid until the server has set it.
        CreatedAtRole,
        /// QVariantList of QUrl: the rendered images; empty when there are none yet.
        OutputImageUrlsRole,
        /// QUrl: the first rendered image; empty when there is none.
        FirstOutputImageUrlRole,
        /// bool, or an invalid value (undefined in QML) when the document does not say.
        FeaturedRole,
    };
    Q_ENUM(Role)

    /// Role names: generationId, albumId, themeId, themeName, status, userId, createdAt,
    /// outputImageUrls, firstOutputImageUrl, featured.
    explicit GenerationListModel(QObject *parent = nullptr);

protected:
    [[nodiscard]] QString recordId(const Generation &generation) const override { return generation.id; }
    [[nodiscard]] QVariantList roleValues(const Generation &generation) const override;

private:
    /// The roles in Role order: each one's name, the record key it shows and how it is read.
    static constexpr std::array<RoleSpec<Generation>, 10> roleTable();
};
