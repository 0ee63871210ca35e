#pragma once

#include "Platform/Photos/PhotosPickerItem.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqml.h>

/// Makes the picker's items readable in QML (`item.itemIdentifier`, `item.filePath`).
struct PhotosPickerItemForeign
{
    Q_GADGET
    QML_FOREIGN(PhotosPickerItem)
    QML_VALUE_TYPE(photosPickerItem)
};

/// What the photo picker needs from C++: its filter, its start folder, folder names and the item
/// of a chosen file.
class PhotoPickerSupport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The file-name patterns of the photo formats the decoder reads ("*.jpg", ...), matched
    /// without regard to case.
    Q_PROPERTY(QStringList fileNamePatterns READ fileNamePatterns CONSTANT)
    /// The user's Pictures folder.
    Q_PROPERTY(QUrl picturesFolder READ picturesFolder CONSTANT)

public:
    using QObject::QObject;
    [[nodiscard]] QStringList fileNamePatterns() const;
    [[nodiscard]] QUrl picturesFolder() const;
    /// The name a folder is shown by: its last path segment, "/" for the root.
    Q_INVOKABLE [[nodiscard]] QString folderName(const QUrl &folder) const;
    /// The folder that holds `folder`; empty for the root.
    Q_INVOKABLE [[nodiscard]] QUrl parentFolder(const QUrl &folder) const;
    /// A new choice of the file at `fileUrl` (a new selection, even of a file chosen before).
    Q_INVOKABLE [[nodiscard]] PhotosPickerItem itemForFile(const QUrl &fileUrl) const;
};
