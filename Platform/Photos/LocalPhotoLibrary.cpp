/*
 * Saves images as new PNG files in a folder. addImage() builds a base name from the sanitised
 * application name and the local time. writeImage() then runs on a QtConcurrent thread, creates
 * the folder, and numbers names until one is free.
 */
#include "Platform/Photos/LocalPhotoLibrary.h"

#include "Platform/Errors/ServiceError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent>

#include <QCoroFuture>

using namespace Qt::StringLiterals;

namespace {

/// A name made safe as one path segment: the application name is not ours to trust.
QString fileNameSafe(QString name)
{
    // Anything other than a letter, digit, space, dot, underscore or hyphen becomes an underscore,
    // so slashes cannot form a path.
    static const QRegularExpression unsafe(u"[^\\p{L}\\p{N} ._-]"_s);
    name.replace(unsafe, u"_"_s);
    name = name.trimmed();
    // Leading dots are stripped, so the name cannot be hidden, "." or ".."; a name made only of
    // dots falls back to "Photos".
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? u"Photos"_s : name;
}

} // namespace

LocalPhotoLibrary::LocalPhotoLibrary(QString folder)
    : m_folder(std::move(folder))
{
}

QString LocalPhotoLibrary::defaultFolder()
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::homePath() + u"/Pictures"_s;
    return pictures + u'/' + fileNameSafe(QCoreApplication::applicationName());
}

QCoro::Task<QString> LocalPhotoLibrary::addImage(QImage image)
{
    const QString baseName = fileNameSafe(QCoreApplication::applicationName()) + u' '
        + QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH.mm.ss"_s);
    co_return co_await QtConcurrent::run(&LocalPhotoLibrary::writeImage, image, m_folder, baseName);
}

QString LocalPhotoLibrary::writeImage(const QImage &image, const QString &folder, const QString &baseName)
{
    if (image.isNull())
        throw ServiceError(u"There is no image to save."_s, u"photos"_s, 10);
    if (!QDir().mkpath(folder))
        throw ServiceError(u"The photo library folder cannot be created."_s, u"photos"_s, 11);
    for (int number = 1; number < 10'000; ++number) {
        // The first try carries no number; later tries are "<base> (2)", "<base> (3)" and so on,
        // up to 9999.
        const QString name = number == 1 ? baseName : u"%1 (%2)"_s.arg(baseName).arg(number);
        QFile file(QDir(folder).filePath(name + u".png"_s));
        // NewOnly fails when the file already exists, so an existing photo is never overwritten; a
        // failure for any other reason is an error.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            throw ServiceError(u"The photo cannot be saved: %1"_s.arg(file.errorString()), u"photos"_s, 12);
        }
        if (!image.save(&file, "PNG") || !file.flush()) {
            // A partly written file is deleted before the error is thrown.
            file.remove();
            throw ServiceError(u"The photo cannot be saved: %1"_s.arg(file.errorString()), u"photos"_s, 12);
        }
        file.close();
        return QFileInfo(file.fileName()).canonicalFilePath();
    }
    throw ServiceError(u"The photo cannot be saved: too many photos of this name."_s, u"photos"_s, 13);
}
