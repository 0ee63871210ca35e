#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <QCoroTask>

#include <memory>
#include <optional>

class Pasteboard;
class PhotoLibrary;
class UrlOpener;

/// Stand-in of the system's activity (share) controller: what the share sheet offers for a list
/// of items, and what each offer does on this desktop. Image items (PNG data) can be saved to the
/// photo library ("Save Image"), copied to the pasteboard ("Copy") and opened with the desktop's
/// default application for images, from a copy in the export folder. Items of other kinds offer
/// nothing. What the controller is given is fixed when it is made. GUI thread.
class ActivityController
{
public:
    /// What the activities use of the device.
    struct Services
    {
        std::shared_ptr<PhotoLibrary> library;
        std::shared_ptr<Pasteboard> pasteboard;
        std::shared_ptr<UrlOpener> opener;
        /// Where an image is written so that another application can open it.
        QString exportFolder;

        /// This desktop's: the user's photo library, the clipboard, the desktop's default
        /// applications, and a folder under the cache location.
        [[nodiscard]] static Services system();
    };

    /// The activity types, as the excluded types name them and a completion reports them.
    static constexpr const char16_t *saveToPhotos = u"saveToPhotos";
    static constexpr const char16_t *copyToPasteboard = u"copyToPasteboard";
    static constexpr const char16_t *openInDefaultApp = u"openInDefaultApp";

    /// One offer of the sheet.
    struct Activity
    {
        QString type;
        /// What the sheet shows ("Save Image").
        QString title;

        friend bool operator==(const Activity &, const Activity &) = default;
    };

    /// @param activityItems what is shared; PNG data (QByteArray) is an image.
    /// @param excludedActivityTypes types not offered; none when absent.
    ActivityController(QVariantList activityItems, std::optional<QStringList> excludedActivityTypes, Services services);

    /// The offers for the items, not excluded, in the sheet's order.
    [[nodiscard]] QList<Activity> activities() const;

    /// Performs the offer `type` on the first image item. Fixed values are copied, so the task may
    /// outlive the controller.
    /// @throws ServiceError when the type is not offered or the activity fails (the library's
    /// error, unchanged; an image that cannot be written or that no application opens).
    [[nodiscard]] QCoro::Task<> perform(const QString &type) const;

    /// Writes `png` into `folder` under a name made from its content (the same image is one
    /// file) and returns the file's path; blocking, for any thread.
    /// @throws ServiceError when the folder or the file cannot be written.
    [[nodiscard]] static QString exportImage(const QByteArray &png, const QString &folder);

private:
    static QCoro::Task<> run(QString type, QByteArray png, Services services);

    std::optional<QByteArray> m_image;
    QStringList m_excluded;
    Services m_services;
};
