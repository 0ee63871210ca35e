#include "Platform/Photos/LocalPhotoItemLoader.h"

#include "Platform/Errors/ServiceError.h"

#include <QFile>
#include <QtConcurrent>

#include <QCoroFuture>

using namespace Qt::StringLiterals;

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
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw ServiceError(u"The photo could not be read: %1"_s.arg(path.isEmpty() ? u"no file"_s : file.errorString()),
                           u"photos"_s, 1);
    if (file.size() > maximumBytes)
        throw ServiceError(u"The photo is too large to load."_s, u"photos"_s, 2);
    // Read one byte past the limit: a file that grows or misreports its size is still caught.
    QByteArray data = file.read(maximumBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw ServiceError(u"The photo could not be read: %1"_s.arg(file.errorString()), u"photos"_s, 1);
    if (data.size() > maximumBytes)
        throw ServiceError(u"The photo is too large to load."_s, u"photos"_s, 2);
    if (data.isEmpty())
        return std::nullopt;
    return data;
}
