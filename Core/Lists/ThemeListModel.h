#pragma once

#include "Core/Lists/RoleTable.h"
#include "Core/Lists/TypedRecordListModel.h"
#include "Core/Models/Theme.h"

/// One row per theme, in the list's order (Home's featured and filtered themes).
// The template adds no meta-object of its own, so moc is shown the class it derives from; QML
// tools then see RecordListModel's properties on this model.
#ifdef Q_MOC_RUN
class ThemeListModel : public RecordListModel
#else
class ThemeListModel : public TypedRecordListModel<Theme>
#endif
{
    Q_OBJECT

public:
    enum Role {
        /// QString: the theme's id.
        IdRole = Qt::UserRole + 1,
        /// QString.
        NameRole,
        /// QString.
        DescriptionRole,
        /// QString: the id of its collection.
        CollectionRole,
        /// bool.
        DisabledRole,
        /// bool.
        FeaturedRole,
        /// qint64 (a number in QML): its place in a list.
        OrderRole,
        /// QDateTime (UTC); invalid when the document has none.
        CreatedAtRole,
        /// QVariantList of QUrl: the example images; empty when there are none.
        SampleImageUrlsRole,
        /// QUrl: the first example image; empty when there is none.
        FirstSampleImageUrlRole,
    };
    Q_ENUM(Role)

    /// Role names: themeId, name, description, collection, disabled, featured, order, createdAt,
    /// sampleImageUrls, firstSampleImageUrl.
    explicit ThemeListModel(QObject *parent = nullptr);

protected:
    [[nodiscard]] QString recordId(const Theme &theme) const override { return theme.id; }
    [[nodiscard]] QVariantList roleValues(const Theme &theme) const override;

private:
    /// The roles in Role order: each one's name, the record key it shows and how it is read.
    static constexpr std::array<RoleSpec<Theme>, 10> roleTable();
};
