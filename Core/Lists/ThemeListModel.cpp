#include "Core/Lists/ThemeListModel.h"

ThemeListModel::ThemeListModel(QObject *parent)
    : TypedRecordListModel({"themeId", "name", "description", "collection", "disabled", "featured", "order",
                            "createdAt", "sampleImageUrls", "firstSampleImageUrl"},
                           parent)
{
}

QVariantList ThemeListModel::roleValues(const Theme &theme) const
{
    const QList<QUrl> samples = theme.sampleImageUrls.value_or(QList<QUrl>());
    return {
        theme.id,
        theme.name,
        theme.description,
        theme.collection,
        theme.disabled,
        theme.featured,
        theme.order,
        dateTimeValue(theme.createdAt),
        urlValues(samples),
        samples.isEmpty() ? QUrl() : samples.first(),
    };
}
