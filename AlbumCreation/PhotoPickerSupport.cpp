#include "AlbumCreation/PhotoPickerSupport.h"

#include "Platform/Photos/PhotoDecoder.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

QStringList PhotoPickerSupport::nameFilters() const
{
    return {tr("Images") + u" ("_s + PhotoDecoder::fileNamePatterns().join(u' ') + u')'};
}

QUrl PhotoPickerSupport::picturesFolder() const
{
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

PhotosPickerItem PhotoPickerSupport::itemForFile(const QUrl &fileUrl) const
{
    return PhotosPickerItem::fromChosenFile(fileUrl);
}
