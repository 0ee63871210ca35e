#pragma once

#include "Platform/Errors/ServiceError.h"
#include "Platform/Photos/PhotoItemLoader.h"

#include <QHash>
#include <QList>

/// A photo loader for tests: answers from `data` by item identifier (absent when missing),
/// or throws `failWith`; records the items asked for. GUI thread only.
class FakePhotoItemLoader final : public PhotoItemLoader
{
public:
    QHash<QString, QByteArray> data;
    std::optional<QString> failWith;
    mutable QList<PhotosPickerItem> requests;

    QCoro::Task<std::optional<QByteArray>> loadData(PhotosPickerItem item) const override
    {
        requests.append(item);
        if (failWith)
            throw ServiceError(*failWith, QStringLiteral("photos"));
        const auto found = data.constFind(item.itemIdentifierText());
        if (found == data.constEnd())
            co_return std::nullopt;
        co_return *found;
    }
};
