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

/// What the photo picker's file dialog needs from C++: its filter, its start folder and the
/// item of a chosen file.
class PhotoPickerSupport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// One filter, "Images (*.jpg *.png ...)", of the photo formats the decoder reads.
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)
    /// The user's Pictures folder.
    Q_PROPERTY(QUrl picturesFolder READ picturesFolder CONSTANT)

public:
    using QObject::QObject;
    [[nodiscard]] QStringList nameFilters() const;
    [[nodiscard]] QUrl picturesFolder() const;
    /// A new choice of the file at `fileUrl` (a new selection, even of a file chosen before).
    Q_INVOKABLE [[nodiscard]] PhotosPickerItem itemForFile(const QUrl &fileUrl) const;
};
