#pragma once

#include <QImage>
#include <QString>

#include <QCoroTask>

/// The user's photo library, where the app places images for the user or for other apps.
class PhotoLibrary
{
public:
    virtual ~PhotoLibrary() = default;

    /// Adds `image` as a new photo and returns its identifier (for a local library, the new
    /// file's canonical path). Never replaces a photo already there.
    /// @throws ServiceError when the photo cannot be stored.
    virtual QCoro::Task<QString> addImage(QImage image) = 0;
};
