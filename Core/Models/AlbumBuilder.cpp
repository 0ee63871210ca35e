#include "Core/Models/AlbumBuilder.h"

// Hashes picked photos in step with their identifier-only equality, and detects a photo repeated
// in an album through the distances recorded when it was added.
size_t qHash(const AlbumPhotoItem &item, size_t seed)
{
    const auto &identifier = item.photosPickerItem.itemIdentifier;
    // Folding in presence keeps equal items hashing alike: two items without an identifier compare
    // equal and both hash to this mixed seed.
    seed = qHashMulti(seed, identifier.has_value());
    return identifier ? qHash(*identifier, seed) : seed;
}

bool AlbumBuilder::isPictureAlreadyUsed(const std::optional<AlbumPhotoItem> &item) const
{
    if (!item || !item->photosPickerItem.itemIdentifier)
        return false;
    const auto entry = fingerPrintDistances.constFind(*item->photosPickerItem.itemIdentifier);
    if (entry == fingerPrintDistances.cend())
        return false;
    // Any single zero among the item's distances to earlier photos counts as a repeat.
    for (const float distance : *entry) {
        if (distance == 0.0f) // both signed zeros; never NaN
            return true;
    }
    return false;
}
