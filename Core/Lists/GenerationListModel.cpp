#include "Core/Lists/GenerationListModel.h"

GenerationListModel::GenerationListModel(QObject *parent)
    : TypedRecordListModel({"generationId", "albumId", "themeId", "themeName", "status", "userId", "createdAt",
                            "outputImageUrls", "firstOutputImageUrl", "featured"},
                           parent)
{
}

QVariantList GenerationListModel::roleValues(const Generation &generation) const
{
    const QList<QUrl> outputs = generation.outputImageUrls.value_or(QList<QUrl>());
    return {
        generation.id,
        generation.albumId,
        generation.themeId,
        generation.themeName,
        toString(generation.status),
        generation.userId,
        dateTimeValue(generation.createdAt),
        urlValues(outputs),
        outputs.isEmpty() ? QUrl() : outputs.first(),
        generation.featured ? QVariant(*generation.featured) : QVariant(),
    };
}
