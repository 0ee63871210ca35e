/*
 * Decides which share activities an item list offers and carries them out. The constructor keeps
 * the first item that is PNG bytes. activities() builds the offer list from that image, the
 * exclusions and which services are present. perform() checks the requested type against that same
 * list, then hands copies of the image and services to the static run(), so the running task holds
 * no reference to the controller. Decoding and file export run on the thread pool through
 * QtConcurrent while the coroutine waits.
 */
#include "Platform/Share/ActivityController.h"

#include "Platform/Errors/ServiceError.h"
#include "Platform/Images/PngData.h"
#include "Platform/Photos/LocalPhotoLibrary.h"
#include "Platform/Share/DesktopUrlOpener.h"
#include "Platform/Share/SystemPasteboard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent>

#include <algorithm>

#include <QCoroFuture>

using namespace Qt::StringLiterals;

namespace {

// Error domain of every ServiceError thrown here: code 1 when the activity is not offered, 2 when
// the export cannot be written, 3 when no application opens it.
const QString domain = u"share"_s;

QImage decodePng(const QByteArray &png)
{
    return QImage::fromData(png, "PNG");
}

// The co_return makes this a coroutine, so the exception is stored in the task and surfaces when
// the task is awaited, instead of escaping from perform().
QCoro::Task<> refuse()
{
    throw ServiceError(u"This activity is not offered for these items."_s, domain, 1);
    co_return;
}

} // namespace

ActivityController::Services ActivityController::Services::system()
{
    return {std::make_shared<LocalPhotoLibrary>(), std::make_shared<SystemPasteboard>(),
            std::make_shared<DesktopUrlOpener>(),
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/shared-images"_s};
}

ActivityController::ActivityController(QVariantList activityItems, std::optional<QStringList> excludedActivityTypes,
                                       Services services)
    : m_excluded(excludedActivityTypes.value_or(QStringList()))
    , m_services(std::move(services))
{
    for (const QVariant &item : std::as_const(activityItems)) {
        // Only the first PNG item is kept, and later images and other items are ignored. A list
        // with no PNG leaves m_image empty, so nothing is offered.
        if (item.typeId() == QMetaType::QByteArray && isPngData(item.toByteArray())) {
            m_image = item.toByteArray();
            break;
        }
    }
}

QList<ActivityController::Activity> ActivityController::activities() const
{
    if (!m_image)
        return {};
    QList<Activity> offers;
    // An offer is listed only when its service exists and its type is not excluded. The order of
    // the three calls below is the sheet's order.
    const auto offer = [&](const char16_t *type, const QString &title, bool possible) {
        const QString name = QString::fromUtf16(type);
        if (possible && !m_excluded.contains(name))
            offers.append({name, title});
    };
    offer(saveToPhotos, u"Save Image"_s, m_services.library != nullptr);
    offer(copyToPasteboard, u"Copy"_s, m_services.pasteboard != nullptr);
    // Opening needs both an opener and a place to write the copy, so an empty export folder
    // removes this offer.
    offer(openInDefaultApp, u"Open in Default App"_s, m_services.opener != nullptr && !m_services.exportFolder.isEmpty());
    return offers;
}

QCoro::Task<> ActivityController::perform(const QString &type) const
{
    // Recomputing the offers refuses, with code 1, a type that is excluded, unknown or missing its
    // service. It also means m_image holds a value before it is dereferenced below.
    const QList<Activity> offers = activities();
    const bool offered = std::any_of(offers.cbegin(), offers.cend(), [&](const Activity &a) { return a.type == type; });
    if (!offered)
        return refuse();
    return run(type, *m_image, m_services);
}

QCoro::Task<> ActivityController::run(QString type, QByteArray png, Services services)
{
    if (type == QStringView(saveToPhotos)) {
        // Decoding a large image can take time, so it runs on the thread pool.
        const QImage image = co_await QtConcurrent::run(decodePng, png);
        co_await services.library->addImage(image);
    } else if (type == QStringView(copyToPasteboard)) {
        // The raw PNG bytes go on the pasteboard as one public.png item with default options, so
        // they have no expiry and are not local-only.
        services.pasteboard->setItems({PasteboardItem{{u"public.png"_s, png}}}, PasteboardOptions{});
    } else if (type == QStringView(openInDefaultApp)) {
        const QString path = co_await QtConcurrent::run(&ActivityController::exportImage, png, services.exportFolder);
        if (!co_await services.opener->open(QUrl::fromLocalFile(path), {}))
            throw ServiceError(u"No application opens the image."_s, domain, 3);
    }
}

QString ActivityController::exportImage(const QByteArray &png, const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw ServiceError(u"The image cannot be written for another application."_s, domain, 2);
    // The name comes from the first 16 hex digits of the SHA-256 of the bytes, giving "Image <16
    // hex digits>.png". Sharing the same image twice therefore reuses one file.
    const QByteArray digest = QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex().left(16);
    const QString path = QDir(folder).filePath(u"Image %1.png"_s.arg(QString::fromLatin1(digest)));
    QFile existing(path);
    // An existing file with identical bytes is returned without rewriting. Sizes are compared
    // first, so a different file of another size is not read in full.
    if (existing.open(QIODevice::ReadOnly) && existing.size() == png.size() && existing.readAll() == png)
        return QFileInfo(path).canonicalFilePath();
    existing.close();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write never leaves a partial image at the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
        throw ServiceError(u"The image cannot be written for another application."_s, domain, 2);
    return QFileInfo(path).canonicalFilePath();
}
