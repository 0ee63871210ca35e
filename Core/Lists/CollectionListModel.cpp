#include "Core/Lists/CollectionListModel.h"

CollectionListModel::CollectionListModel(QObject *parent)
    : TypedRecordListModel({"collectionId", "name", "disabled", "order", "createdAt"}, parent)
{
}

QVariantList CollectionListModel::roleValues(const Collection &collection) const
{
    return {
        collection.id,
        collection.name,
        collection.disabled,
        collection.order,
        dateTimeValue(collection.createdAt),
    };
}
