/*
 * Makes a picker item from a chosen file URL and numbers the choice from an atomic counter shared
 * across the process.
 */
#include "Platform/Photos/PhotosPickerItem.h"

#include <QFileInfo>

#include <atomic>

PhotosPickerItem PhotosPickerItem::fromChosenFile(const QUrl &fileUrl)
{
    static std::atomic<quint64> lastSelection{0};
    PhotosPickerItem item;
    item.filePath = fileUrl.isLocalFile() ? fileUrl.toLocalFile() : QString();
    // canonicalFilePath is empty for a missing file, so that item has no identifier.
    const QString canonical = item.filePath.isEmpty() ? QString() : QFileInfo(item.filePath).canonicalFilePath();
    if (!canonical.isEmpty())
        item.itemIdentifier = canonical;
    item.selection = ++lastSelection;
    return item;
}
