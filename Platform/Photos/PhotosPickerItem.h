#pragma once

#include <QString>

#include <optional>

/// One photo as chosen in the photo picker. Its identifier is the photo's identity: the
/// canonical path of the chosen file; absent when the picker could not tell.
struct PhotosPickerItem
{
    std::optional<QString> itemIdentifier;

    friend bool operator==(const PhotosPickerItem &, const PhotosPickerItem &) = default;
};
