/*
 * Builds the theme list's roles from one constexpr table: each entry holds a role's QML name, the
 * Theme key it shows and a reader that turns a Theme into the role's value. The constructor passes
 * the table's names to the base model, and roleValues runs every reader for each theme when
 * setRecords builds a row, so the table must keep the Role enum's order.
 */
#include "Core/Lists/ThemeListModel.h"

constexpr std::array<RoleSpec<Theme>, 10> ThemeListModel::roleTable()
{
    // The last entry has no key because it is derived from sampleImageUrls, so showsEachKeyOnce
    // leaves it out of the key check.
    return {{
        {"themeId", Theme::CodingKeys::id,
         [](const Theme &theme) -> QVariant { return theme.id; }},
        {"name", Theme::CodingKeys::name,
         [](const Theme &theme) -> QVariant { return theme.name; }},
        {"description", Theme::CodingKeys::description,
         [](const Theme &theme) -> QVariant { return theme.description; }},
        {"collection", Theme::CodingKeys::collection,
         [](const Theme &theme) -> QVariant { return theme.collection; }},
        {"disabled", Theme::CodingKeys::disabled,
         [](const Theme &theme) -> QVariant { return theme.disabled; }},
        {"featured", Theme::CodingKeys::featured,
         [](const Theme &theme) -> QVariant { return theme.featured; }},
        {"order", Theme::CodingKeys::order,
         [](const Theme &theme) -> QVariant { return theme.order; }},
        {"createdAt", Theme::CodingKeys::createdAt,
         [](const Theme &theme) -> QVariant { return dateTimeValue(theme.createdAt); }},
        {"sampleImageUrls", Theme::CodingKeys::sampleImageUrls,
         [](const Theme &theme) -> QVariant { return urlValues(theme.sampleImageUrls.value_or(QList<QUrl>())); }},
        {"firstSampleImageUrl", std::nullopt,
         [](const Theme &theme) -> QVariant { return firstUrlOf(theme.sampleImageUrls); }},
    }};
}

ThemeListModel::ThemeListModel(QObject *parent)
    : TypedRecordListModel(roleNamesOf(roleTable()), parent)
{
    // Both checks run at compile time: 10 entries against FirstSampleImageUrlRole - IdRole + 1 =
    // 10, and each Theme key shown by exactly one entry.
    static_assert(roleTable().size() == FirstSampleImageUrlRole - IdRole + 1, "one entry a role");
    static_assert(showsEachKeyOnce(roleTable()), "every key of the record has its role");
}

QVariantList ThemeListModel::roleValues(const Theme &theme) const
{
    // Built once at compile time instead of for every row.
    static constexpr auto roles = roleTable();
    return roleValuesOf(roles, theme);
}
