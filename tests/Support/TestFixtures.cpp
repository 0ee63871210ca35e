/*
 * Implements the QML test helpers. It builds RGB32 images whose pixels encode their own position
 * or a fixed colour region, and reads pixels back. It writes photo files and empty folders into
 * this object's temporary directory, and saves screenshots only when BRIVEL_SCREENSHOT_DIR names a
 * folder. It asks ItemProbe which item a press would reach. keepImage stores its copy in m_kept,
 * which the header's keptImageIsShared inspects.
 */
#include "tests/Support/TestFixtures.h"

#include "Platform/UI/ItemProbe.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

TestFixtures::TestFixtures(QString flavour, QObject *parent)
    : QObject(parent)
    , m_flavour(std::move(flavour))
{}

bool TestFixtures::keepsScreenshots()
{
    // The environment is read on every call, so setting or clearing the variable mid-run takes
    // effect at once.
    return !screenshotFolder().isEmpty();
}

QString TestFixtures::screenshotFolder()
{
    return qEnvironmentVariable("BRIVEL_SCREENSHOT_DIR");
}

QImage TestFixtures::coordinates(int width, int height) const
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 0));
    return image;
}

QImage TestFixtures::filled(int width, int height, const QColor &colour) const
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage TestFixtures::bands(int width, int height, bool across) const
{
    QImage image(width, height, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colours[across ? x * 3 / width : y * 3 / height]);
    return image;
}

QImage TestFixtures::quadrants(int side) const
{
    QImage image(side, side, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, colours[(y * 2 / side) * 2 + x * 2 / side]);
    return image;
}

QPoint TestFixtures::origin(const QVariant &image, int x, int y) const
{
    const QRgb pixel = image.value<QImage>().pixel(x, y);
    return {qRed(pixel), qGreen(pixel)};
}

QSize TestFixtures::size(const QVariant &image) const
{
    return image.value<QImage>().size();
}

bool TestFixtures::isImage(const QVariant &value) const
{
    // Only a variant that holds a QImage counts, so a value that merely converts to one is
    // rejected, as is an empty image.
    return value.metaType() == QMetaType::fromType<QImage>() && !value.value<QImage>().isNull();
}

QColor TestFixtures::pixel(const QVariant &image, int x, int y) const
{
    return image.value<QImage>().pixelColor(x, y);
}

QUrl TestFixtures::writePhoto(const QVariant &image, const QString &name) const
{
    const QString path = m_photos.filePath(name);
    // Nested names such as "trip/c.png" need their folder made first; the file's extension chooses
    // the format, and a failed save gives an empty URL.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.value<QImage>().save(path))
        return {};
    return QUrl::fromLocalFile(path);
}

QByteArray TestFixtures::pngData(const QVariant &image) const
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.value<QImage>().save(&buffer, "PNG");
    return png;
}

bool TestFixtures::save(const QVariant &image, const QString &name) const
{
    const QImage picture = image.value<QImage>();
    if (picture.isNull())
        return false;
    const QString folder = screenshotFolder();
    // No folder means screenshots are not kept, which is not a failure.
    if (folder.isEmpty())
        return true;
    QDir().mkpath(folder);
    return picture.save(QDir(folder).filePath(name));
}

QImage TestFixtures::grabWindow(QQuickItem *item) const
{
    if (!item || !item->window())
        return {};
    return item->window()->grabWindow();
}

bool TestFixtures::receivesInput(QQuickItem *item) const
{
    return item && ItemProbe::receivesInputAtCentre(item);
}

QQuickItem *TestFixtures::topInputItemAt(QQuickItem *item, qreal x, qreal y) const
{
    return item ? ItemProbe::topInputItemAt(item->window(), {x, y}) : nullptr;
}

QUrl TestFixtures::makeFolder(const QString &name, const QStringList &files) const
{
    const QDir root(m_photos.filePath(name));
    for (const QString &file : files) {
        const QString path = root.filePath(file);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        // Opening write-only creates each file empty; the first file that cannot be made stops the
        // loop with an empty URL.
        if (!out.open(QIODevice::WriteOnly))
            return {};
    }
    // Makes the root even when `files` is empty, so the returned URL always names an existing
    // folder.
    QDir().mkpath(root.path());
    return QUrl::fromLocalFile(root.path());
}

QString TestFixtures::pressTarget(QQuickItem *item) const
{
    if (!item)
        return {};
    const QRectF rect = ItemProbe::visibleRect(item);
    // Probes the centre of the visible part only, so a partly clipped item is pressed where it can
    // be seen.
    return ItemProbe::describe(ItemProbe::topInputItemAt(item->window(), rect.center())).join(u" < ");
}

void TestFixtures::keepImage(const QAbstractItemModel *model, int row, const QString &role)
{
    // Cleared first, so a null model or a failed read leaves no earlier image behind.
    m_kept = QImage();
    if (!model)
        return;
    // An unknown role gives key -1, which yields an invalid variant and so a null image.
    const int key = model->roleNames().key(role.toUtf8(), -1);
    m_kept = model->data(model->index(row, 0), key).value<QImage>();
}
