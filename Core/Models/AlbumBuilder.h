#pragma once

#include "Platform/Photos/PhotosPickerItem.h"
#include "Platform/Vision/FeaturePrint.h"
#include "Platform/Vision/VisionObservation.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

/// One photo picked for a new album. Equal (and hashed) by its picker item's identifier only.
struct AlbumPhotoItem
{
    PhotosPickerItem photosPickerItem;
    /// The square crop scaled to 1024 x 1024: what is uploaded.
    std::optional<QImage> uiImage;
    /// The feature print of the photo as picked.
    std::optional<FeaturePrint> fingerPrint;
    /// The first animal recognised in the photo as picked.
    std::optional<VisionObservation> observations;

    friend bool operator==(const AlbumPhotoItem &a, const AlbumPhotoItem &b)
    {
        return a.photosPickerItem.itemIdentifier == b.photosPickerItem.itemIdentifier;
    }
};

size_t qHash(const AlbumPhotoItem &item, size_t seed = 0);

/// The album while it is being created, held by the new-album flow and handed to the hub.
struct AlbumBuilder
{
    /// Document id and storage folder; set just before the hand-over.
    QString albumId;
    /// "human" or "animal", set from the flavour just before the hand-over.
    QString albumClass;
    /// At most 30 characters.
    QString name;
    /// The picked photos in the order they were added (at most 8).
    QList<AlbumPhotoItem> inputImageItems;
    /// Per photo P (by picker identifier): P's feature-print distance to each photo that was
    /// already in the album, with a print, when P was added. Written once per photo.
    QHash<QString, QHash<QString, float>> fingerPrintDistances;

    /// True when one of the item's stored distances is exactly zero (the same picture again).
    [[nodiscard]] bool isPictureAlreadyUsed(const std::optional<AlbumPhotoItem> &item) const;
};
