#pragma once

#include "Core/Lists/RoleTable.h"
#include "Core/Lists/TypedRecordListModel.h"
#include "Core/Models/Collection.h"

/// One row per collection, in the list's order (Home's filters).
// The template adds no meta-object of its own, so moc is shown the class it derives from; QML
// tools then see RecordListModel's properties on this model.
#ifdef Q_MOC_RUN
class CollectionListModel : public RecordListModel
#else
class CollectionListModel : public TypedRecordListModel<Collection>
#endif
{
    Q_OBJECT

public:
    enum Role {
        /// QString: the collection's id.
        IdRole = Qt::UserRole + 1,
        /// QString.
        NameRole,
        /// bool.
        DisabledRole,
        /// qint64 (a number in QML): its place in a list.
        OrderRole,
        /// QDateTime (UTC); invalid when the document has none.
        CreatedAtRole,
    };
    Q_ENUM(Role)

    /// Role names: collectionId, name, disabled, order, createdAt.
    explicit CollectionListModel(QObject *parent = nullptr);

protected:
    [[nodiscard]] QString recordId(const Collection &collection) const override { return collection.id; }
    [[nodiscard]] QVariantList roleValues(const Collection &collection) const override;

private:
    /// The roles in Role order: each one's name, the record key it shows and how it is read.
    static constexpr std::array<RoleSpec<Collection>, 5> roleTable();
};
