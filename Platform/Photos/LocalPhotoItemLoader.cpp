/*
 * Loads a picked photo by reading its file with the configured byte limit on a QtConcurrent
 * thread, and awaits the result.
 */
#include "Platform/Photos/LocalPhotoItemLoader.h"

#include "Platform/Photos/PhotoFile.h"

#include <QtConcurrent>

#include <QCoroFuture>

LocalPhotoItemLoader::LocalPhotoItemLoader(qint64 maximumBytes)
    : m_maximumBytes(maximumBytes)
{
}

QCoro::Task<std::optional<QByteArray>> LocalPhotoItemLoader::loadData(PhotosPickerItem item) const
{
    co_return co_await QtConcurrent::run(&LocalPhotoItemLoader::readFile, item.filePath, m_maximumBytes);
}

std::optional<QByteArray> LocalPhotoItemLoader::readFile(const QString &path, qint64 maximumBytes)
{
    QByteArray data = PhotoFile::read(path, maximumBytes);
    // An empty file reads as absent rather than as empty data.
    if (data.isEmpty())
        return std::nullopt;
    return data;
}
