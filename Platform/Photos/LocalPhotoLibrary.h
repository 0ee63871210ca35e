#pragma once

#include "Platform/Photos/PhotoLibrary.h"

/// A photo library in a folder: by default the app's own subfolder of the user's Pictures
/// folder. Photos are stored as PNG files named after the app and the time, written off the GUI
/// thread; a name already taken gets a number, so no photo is ever overwritten.
class LocalPhotoLibrary final : public PhotoLibrary
{
public:
    /// @param folder where photos go; created when the first photo is added.
    explicit LocalPhotoLibrary(QString folder = defaultFolder());

    /// The user's Pictures folder plus a subfolder named after the application.
    [[nodiscard]] static QString defaultFolder();
    [[nodiscard]] const QString &folder() const { return m_folder; }

    QCoro::Task<QString> addImage(QImage image) override;

    /// The blocking write behind addImage(), for any thread; `baseName` is the file name
    /// without number and extension.
    /// @throws ServiceError when the folder or the file cannot be written.
    [[nodiscard]] static QString writeImage(const QImage &image, const QString &folder, const QString &baseName);

private:
    QString m_folder;
};
