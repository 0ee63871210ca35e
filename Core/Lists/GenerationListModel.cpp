/*
 * Turns a generation into a list row through one role table that yields both the role names and
 * each generation's values in Role order. firstOutputImageUrl is the only role computed with no
 * stored key behind it.
 */
#include "Core/Lists/GenerationListModel.h"

constexpr std::array<RoleSpec<Generation>, 10> GenerationListModel::roleTable()
{
    return {{
        {"generationId", Generation::CodingKeys::id,
         [](const Generation &generation) -> QVariant { return generation.id; }},
        {"albumId", Generation::CodingKeys::albumId,
         [](const Generation &generation) -> QVariant { return generation.albumId; }},
        {"themeId", Generation::CodingKeys::themeId,
         [](const Generation &generation) -> QVariant { return generation.themeId; }},
        {"themeName", Generation::CodingKeys::themeName,
         [](const Generation &generation) -> QVariant { return generation.themeName; }},
        {"status", Generation::CodingKeys::status,
         [](const Generation &generation) -> QVariant { return toString(generation.status); }},
        {"userId", Generation::CodingKeys::userId,
         [](const Generation &generation) -> QVariant { return generation.userId; }},
        {"createdAt", Generation::CodingKeys::createdAt,
         [](const Generation &generation) -> QVariant { return dateTimeValue(generation.createdAt); }},
        {"outputImageUrls", Generation::CodingKeys::outputImageUrls,
         [](const Generation &generation) -> QVariant {
             // A generation whose outputs are still absent shows an empty list, the same as one
             // with no images.
             return urlValues(generation.outputImageUrls.value_or(QList<QUrl>()));
         }},
        {"firstOutputImageUrl", std::nullopt,
         [](const Generation &generation) -> QVariant { return firstUrlOf(generation.outputImageUrls); }},
        {"featured", Generation::CodingKeys::featured,
         [](const Generation &generation) -> QVariant {
             // An absent flag stays an invalid QVariant rather than false, so the row keeps "not
             // said" apart from "not featured".
             return generation.featured ? QVariant(*generation.featured) : QVariant();
         }},
    }};
}

GenerationListModel::GenerationListModel(QObject *parent)
    : TypedRecordListModel(roleNamesOf(roleTable()), parent)
{
    // The table's length must match the Role enum's span, since the model maps role numbers to
    // column offsets; a mismatch fails the build.
    static_assert(roleTable().size() == FeaturedRole - IdRole + 1, "one entry a role");
    static_assert(showsEachKeyOnce(roleTable()), "every key of the record has its role");
}

QVariantList GenerationListModel::roleValues(const Generation &generation) const
{
    // Static, so the table is built once, not for each generation.
    static constexpr auto roles = roleTable();
    return roleValuesOf(roles, generation);
}
