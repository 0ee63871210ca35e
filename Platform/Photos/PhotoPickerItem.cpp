/*
 * Builds picker items; fromChosenFile numbers every choice from one counter shared by the whole
 * process.
 */
#include "Platform/Photos/PhotoPickerItem.h"

#include <QFileInfo>

#include <atomic>

PhotoPickerItem::PhotoPickerItem(std::optional<QString> itemIdentifier, QString filePath, quint64 selection)
    : m_itemIdentifier(std::move(itemIdentifier))
    , m_filePath(std::move(filePath))
    , m_selection(selection)
{
}

PhotoPickerItem PhotoPickerItem::fromChosenFile(const QUrl &fileUrl)
{
    // Atomic increments give each choice its own number; the first is 1, so 0 stays for a default
    // item.
    static std::atomic<quint64> lastSelection{0};
    // A URL that is not a local file gives an empty path and so no identifier.
    const QString path = fileUrl.isLocalFile() ? fileUrl.toLocalFile() : QString();
    const QString canonical = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    std::optional<QString> identifier;
    if (!canonical.isEmpty())
        identifier = canonical;
    return {identifier, path, ++lastSelection};
}
