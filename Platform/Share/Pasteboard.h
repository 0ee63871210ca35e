#pragma once

#include "Platform/Share/PasteboardOptions.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

/// One pasteboard item: its values by type identifier ("public.png",
/// "com.instagram.sharedSticker.backgroundImage"). A value is a QByteArray, a QString or a
/// QImage.
using PasteboardItem = QMap<QString, QVariant>;

/// The general pasteboard, through which the app hands data to other apps. GUI thread.
class Pasteboard
{
public:
    virtual ~Pasteboard() = default;

    /// Replaces every item with `items`, offered as `options` say.
    virtual void setItems(QList<PasteboardItem> items, PasteboardOptions options) = 0;
    /// The items on the pasteboard now; empty when it holds none (also after they expired).
    [[nodiscard]] virtual QList<PasteboardItem> items() const = 0;
};
