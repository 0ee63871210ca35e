/*
 * Turns a collection into a list row through one role table that gives both the role names and,
 * per collection, the values in Role order; all five roles read a stored key of the collection.
 */
#include "Core/Lists/CollectionListModel.h"

constexpr std::array<RoleSpec<Collection>, 5> CollectionListModel::roleTable()
{
    return {{
        {"collectionId", Collection::CodingKeys::id,
         [](const Collection &collection) -> QVariant { return collection.id; }},
        {"name", Collection::CodingKeys::name,
         [](const Collection &collection) -> QVariant { return collection.name; }},
        {"disabled", Collection::CodingKeys::disabled,
         [](const Collection &collection) -> QVariant { return collection.disabled; }},
        {"order", Collection::CodingKeys::order,
         [](const Collection &collection) -> QVariant { return collection.order; }},
        {"createdAt", Collection::CodingKeys::createdAt,
         [](const Collection &collection) -> QVariant { return dateTimeValue(collection.createdAt); }},
    }};
}

CollectionListModel::CollectionListModel(QObject *parent)
    : TypedRecordListModel(roleNamesOf(roleTable()), parent)
{
    // A table whose length differs from the Role enum's span would misplace columns, because the
    // model turns role numbers into column offsets; this check fails the build.
    static_assert(roleTable().size() == CreatedAtRole - IdRole + 1, "one entry a role");
    static_assert(showsEachKeyOnce(roleTable()), "every key of the record has its role");
}

QVariantList CollectionListModel::roleValues(const Collection &collection) const
{
    // Static, so the table is built once, not on each row.
    static constexpr auto roles = roleTable();
    return roleValuesOf(roles, collection);
}
