#pragma once

#include "Platform/Photos/PhotosPickerItem.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqml.h>

/// What the photo picker needs from C++: its filter, its start folder, folder names, thumbnails
/// and the item of a chosen file.
class PhotoPickerSupport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The file-name patterns of the photo formats the decoder reads ("*.jpg", ...), matched
    /// without regard to case.
    Q_PROPERTY(QStringList fileNamePatterns READ fileNamePatterns CONSTANT)

public:
    /// The singleton of `engine`, which also gets the thumbnails' image provider. (Qt 6.4 makes
    /// a default-constructible singleton without calling this, hence the private constructor.)
    static PhotoPickerSupport *create(QQmlEngine *engine, QJSEngine *);
    [[nodiscard]] QStringList fileNamePatterns() const;
    /// The folder the picker opens on: the user's Pictures folder while it exists, else the home
    /// folder. Read at each opening, so a folder made or removed meanwhile counts.
    Q_INVOKABLE [[nodiscard]] QUrl defaultFolder() const;
    /// True when `folder` is a folder whose entries can be listed and read (it exists, is a
    /// folder, and this user may open it). Never blocks.
    Q_INVOKABLE [[nodiscard]] bool canOpen(const QUrl &folder) const;
    /// The name a folder is shown by: its last path segment, "/" for the root.
    Q_INVOKABLE [[nodiscard]] QString folderName(const QUrl &folder) const;
    /// The folder that holds `folder`; empty for the root.
    Q_INVOKABLE [[nodiscard]] QUrl parentFolder(const QUrl &folder) const;
    /// The address of the thumbnail of the file at `fileUrl` (PhotoThumbnailProvider); empty for
    /// anything but a local file.
    Q_INVOKABLE [[nodiscard]] QUrl thumbnailSource(const QUrl &fileUrl) const;
    /// A new choice of the file at `fileUrl` (a new selection, even of a file chosen before).
    Q_INVOKABLE [[nodiscard]] PhotosPickerItem itemForFile(const QUrl &fileUrl) const;

private:
    PhotoPickerSupport() = default;
};
