/*
 * Maps pasteboard items onto one QMimeData handed to the clipboard, and reads the clipboard back
 * as items. setItems() remembers the items, the options and the MIME object it handed over.
 * items() returns the remembered items only while the clipboard still holds that same object;
 * otherwise it converts whatever is there. A single-shot timer calls expire() at the expiry date,
 * and expire() leaves content set by another program alone.
 */
#include "Platform/Share/SystemPasteboard.h"

#include "Platform/Images/PngData.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace {

const QString pngType = u"public.png"_s;
const QString textType = u"public.utf8-plain-text"_s;
const QString pngFormat = u"image/png"_s;
const QString textFormat = u"text/plain"_s;
const QString customPrefix = u"application/x-"_s;

QClipboard *clipboard()
{
    // This is null without a GUI application, in which case setItems() does nothing and items()
    // returns an empty list.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

QByteArray bytesOf(const QVariant &value)
{
    // A QImage is encoded as PNG. One that cannot be encoded becomes empty bytes, which setItems()
    // skips.
    if (value.metaType().id() == QMetaType::QImage)
        return pngData(value.value<QImage>()).value_or(QByteArray());
    if (value.metaType().id() == QMetaType::QString)
        return value.toString().toUtf8();
    return value.toByteArray();
}

} // namespace

SystemPasteboard::SystemPasteboard()
{
    m_expiry.setSingleShot(true);
    QObject::connect(&m_expiry, &QTimer::timeout, &m_expiry, [this] { expire(); });
}

SystemPasteboard::~SystemPasteboard() = default;

QString SystemPasteboard::mimeFormat(const QString &type)
{
    if (type == pngType)
        return pngFormat;
    if (type == textType)
        return textFormat;
    // Other types round-trip through the prefix: "com.snapchat.kit.sticker" becomes
    // "application/x-com.snapchat.kit.sticker", and typeIdentifier() strips the prefix again.
    return customPrefix + type;
}

QString SystemPasteboard::typeIdentifier(const QString &format)
{
    if (format == pngFormat)
        return pngType;
    if (format == textFormat)
        return textType;
    if (format.startsWith(customPrefix))
        return format.mid(customPrefix.size());
    return format;
}

void SystemPasteboard::setItems(QList<PasteboardItem> items, PasteboardOptions options)
{
    QClipboard *board = clipboard();
    if (!board)
        return;
    // The old timer is stopped first so that an earlier expiry cannot clear the new items.
    m_expiry.stop();
    auto *data = new QMimeData;
    for (const PasteboardItem &item : items) {
        for (auto value = item.begin(); value != item.end(); ++value) {
            const QString format = mimeFormat(value.key());
            const QByteArray bytes = bytesOf(value.value());
            if (bytes.isEmpty())
                continue;
            // The first value of a format wins, so a later item cannot overwrite an earlier item's
            // type.
            if (!data->hasFormat(format))
                data->setData(format, bytes);
            // PNG bytes under a custom type are also offered as image/png, unless an earlier value
            // already supplied that format.
            if (isPngData(bytes) && !data->hasFormat(pngFormat))
                data->setData(pngFormat, bytes);
        }
    }
    m_items = std::move(items);
    m_options = options;
    // m_data is a QPointer, so it becomes null when the clipboard deletes the object;
    // holdsOwnItems() relies on this.
    m_data = data;
    board->setMimeData(data);
    if (options.expirationDate) {
        const qint64 remaining = QDateTime::currentDateTimeUtc().msecsTo(*options.expirationDate);
        // An expiry already past clears at once. For example, a date five minutes ahead starts a
        // 300000 ms timer, and longer waits are clamped to the largest int for QTimer.
        if (remaining <= 0)
            expire();
        else
            m_expiry.start(int(std::min<qint64>(remaining, std::numeric_limits<int>::max())));
    }
}

QList<PasteboardItem> SystemPasteboard::items() const
{
    if (holdsOwnItems())
        return m_items;
    QClipboard *board = clipboard();
    const QMimeData *data = board ? board->mimeData() : nullptr;
    if (!data || data->formats().isEmpty())
        return {};
    // What another app put there: one item of bytes by type.
    PasteboardItem item;
    // Each format's raw bytes are stored, with image/png and text/plain mapped back to their type
    // identifiers.
    for (const QString &format : data->formats())
        item.insert(typeIdentifier(format), data->data(format));
    return {item};
}

bool SystemPasteboard::holdsOwnItems() const
{
    QClipboard *board = clipboard();
    return m_data && board && board->mimeData() == m_data.data();
}

void SystemPasteboard::expire()
{
    // The clipboard is cleared only while it still holds this object, so content set since by
    // another program survives.
    if (holdsOwnItems())
        clipboard()->clear();
    m_items.clear();
    m_data.clear();
}
