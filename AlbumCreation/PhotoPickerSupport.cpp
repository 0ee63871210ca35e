/*
 * Helpers for the QML photo picker that work on local file paths: the decoder's file patterns, a
 * folder's shown name and its parent, the Pictures folder, and a new picker item for a chosen
 * file.
 */
#include "AlbumCreation/PhotoPickerSupport.h"

#include "Platform/Photos/PhotoDecoder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QStringList PhotoPickerSupport::fileNamePatterns() const
{
    return PhotoDecoder::fileNamePatterns();
}

QString PhotoPickerSupport::folderName(const QUrl &folder) const
{
    const QString path = QDir::cleanPath(folder.toLocalFile());
    // A URL that is not a local file gives an empty path, and so an empty name.
    if (path.isEmpty())
        return {};
    const QString name = QFileInfo(path).fileName();
    // The root has no last segment, so the cleaned path itself is shown, for example "/".
    return name.isEmpty() ? path : name;
}

QUrl PhotoPickerSupport::parentFolder(const QUrl &folder) const
{
    const QString path = QDir::cleanPath(folder.toLocalFile());
    // There is no parent for an empty path or for the root.
    if (path.isEmpty() || QDir(path).isRoot())
        return {};
    return QUrl::fromLocalFile(QFileInfo(path).absolutePath());
}

QUrl PhotoPickerSupport::picturesFolder() const
{
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

PhotosPickerItem PhotoPickerSupport::itemForFile(const QUrl &fileUrl) const
{
    return PhotosPickerItem::fromChosenFile(fileUrl);
}
