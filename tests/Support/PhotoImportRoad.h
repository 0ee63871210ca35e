#pragma once

// One photo's import as the app runs it: the pictures page's import and the crop screen's
// component (set up as CropView.qml sets it), which crops the largest centred square as soon as
// the crop is shown. Used by tests and benchmarks.

#include "AlbumCreation/AlbumBuilderModel.h"
#include "AlbumCreation/ImageCropper.h"
#include "AlbumCreation/NewPetPicturesViewMV.h"
#include "Platform/Photos/PhotosPickerItem.h"

#include <QCoreApplication>
#include <QUrl>

/// Picks the file at `path` into `album` through `page` and waits until the import has ended,
/// whichever way; true when the album gained a photo.
inline bool importThroughCrop(NewPetPicturesViewMV &page, AlbumBuilderModel &album, const QString &path)
{
    const int before = album.count();
    ImageCropper cropper;
    cropper.setMaximumSide(NewPetPicturesViewMV::KeptSide);
    const QMetaObject::Connection opened = QObject::connect(&page, &NewPetPicturesViewMV::showCropViewChanged, [&] {
        if (!page.showCropView())
            return;
        cropper.setPhoto(page.originalImage(), page.originalTransformation(), page.previewImage());
        cropper.crop();
    });
    QObject::connect(&cropper, &ImageCropper::cropped, [&](const QImage &square) {
        page.setCroppedImage(square);
        page.setShowCropView(false);
    });
    page.choose(PhotosPickerItem::fromChosenFile(QUrl::fromLocalFile(path)));
    while (album.importing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(opened);
    return album.count() > before;
}
