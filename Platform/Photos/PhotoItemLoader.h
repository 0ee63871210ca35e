#pragma once

#include "Platform/Photos/PhotosPickerItem.h"

#include <QByteArray>

#include <QCoroTask>

#include <optional>

/// Loads the content of photos chosen in the picker.
class PhotoItemLoader
{
public:
    virtual ~PhotoItemLoader() = default;

    /// The photo's bytes as stored; absent when the item holds no data (an empty file).
    /// @throws ServiceError when the photo cannot be read.
    virtual QCoro::Task<std::optional<QByteArray>> loadData(PhotosPickerItem item) const = 0;
};
