/*
 * Answers the photo picker's questions from QML. Folder URLs are turned into cleaned local paths
 * and answered from the file system, while the filter, thumbnail addresses and chosen items come
 * from PhotoDecoder, PhotoThumbnailProvider and PhotosPickerItem. create() installs the thumbnail
 * provider in the same engine, so the addresses thumbnailSource() returns resolve there.
 */
#include "Platform/UI/PhotoPickerSupport.h"

#include "Platform/UI/PhotoThumbnailProvider.h"

#include "Platform/Photos/PhotoDecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

PhotoPickerSupport *PhotoPickerSupport::create(QQmlEngine *engine, QJSEngine *)
{
    PhotoThumbnailProvider::install(engine);
    return new PhotoPickerSupport;
}

QStringList PhotoPickerSupport::fileNamePatterns() const
{
    return PhotoDecoder::fileNamePatterns();
}

QString PhotoPickerSupport::folderName(const QUrl &folder) const
{
    // A non-local URL yields an empty path and so an empty name; cleaning drops a trailing slash,
    // so "/home/a/Pictures/" gives "Pictures".
    const QString path = QDir::cleanPath(folder.toLocalFile());
    if (path.isEmpty())
        return {};
    const QString name = QFileInfo(path).fileName();
    // The root has no last segment ("/" gives an empty fileName), so the cleaned path itself is
    // shown.
    return name.isEmpty() ? path : name;
}

QUrl PhotoPickerSupport::parentFolder(const QUrl &folder) const
{
    const QString path = QDir::cleanPath(folder.toLocalFile());
    // The root has no parent; for "/a" the parent is "/".
    if (path.isEmpty() || QDir(path).isRoot())
        return {};
    return QUrl::fromLocalFile(QFileInfo(path).absolutePath());
}

QUrl PhotoPickerSupport::defaultFolder() const
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The Pictures location can be empty or not exist yet; the home folder is the fallback.
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return QUrl::fromLocalFile(pictures);
    return QUrl::fromLocalFile(QDir::homePath());
}

bool PhotoPickerSupport::canOpen(const QUrl &folder) const
{
    if (!folder.isLocalFile())
        return false;
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder.toLocalFile()));
    // O_DIRECTORY refuses anything but a folder, O_NONBLOCK keeps a FIFO from blocking the open.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    // Fails for a missing path, a non-folder or a folder without read permission.
    if (fd < 0)
        return false;
    ::close(fd);
    // Listing needs read permission (the open above), reaching the entries needs search permission.
    return ::access(path.constData(), X_OK) == 0;
}

QUrl PhotoPickerSupport::thumbnailSource(const QUrl &fileUrl) const
{
    return PhotoThumbnailProvider::sourceFor(fileUrl);
}

PhotosPickerItem PhotoPickerSupport::itemForFile(const QUrl &fileUrl) const
{
    return PhotosPickerItem::fromChosenFile(fileUrl);
}
