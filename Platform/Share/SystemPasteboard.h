#pragma once

#include "Platform/Share/Pasteboard.h"

#include <QPointer>
#include <QTimer>

class QMimeData;

/// The pasteboard over the desktop's clipboard (QClipboard). The clipboard holds one item: the
/// first item's values go there, then the other items' values of types not yet present. Each
/// type becomes a MIME format ("public.png" is "image/png", "public.utf8-plain-text" is text, any
/// other type "application/x-<type>"), and PNG data of any type is also offered as "image/png",
/// so that the user can paste the image elsewhere. Items are removed at their expiration date,
/// unless the clipboard holds something else by then. The clipboard of this machine is never
/// shared with other devices, so every item is local. Reaches the clipboard only when used:
/// needs a QGuiApplication then. GUI thread.
class SystemPasteboard final : public Pasteboard
{
public:
    /// Touches nothing of the clipboard until items are set or read.
    SystemPasteboard();
    ~SystemPasteboard() override;

    void setItems(QList<PasteboardItem> items, PasteboardOptions options) override;
    [[nodiscard]] QList<PasteboardItem> items() const override;

    /// The options of the items this pasteboard set last.
    [[nodiscard]] const PasteboardOptions &options() const { return m_options; }

    /// The MIME format of a type identifier, and back.
    [[nodiscard]] static QString mimeFormat(const QString &type);
    [[nodiscard]] static QString typeIdentifier(const QString &mimeFormat);

private:
    [[nodiscard]] bool holdsOwnItems() const;
    void expire();

    QList<PasteboardItem> m_items;
    PasteboardOptions m_options;
    QPointer<QMimeData> m_data; // owned by the clipboard once set
    QTimer m_expiry;
};
