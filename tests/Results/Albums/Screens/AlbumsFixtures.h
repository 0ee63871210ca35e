#pragma once

// What the album screens' tests drive over the fake service graph: album documents as the back
// end writes them, the training call's answer, the quota, the notification permission, and what
// the screens logged, called and opened.

#include "Core/Hub/BrivelManager.h"
#include "Core/Managers/NotificationManager.h"
#include "Core/Models/Album.h"
#include "Core/Presentation/ViewContext.h"
#include "Platform/Cloud/Database/DocumentPath.h"
#include "tests/Support/FakeServiceGraph.h"

#include <QJsonObject>
#include <QObject>
#include <QVariant>

class AlbumsFixtures : public QObject
{
    Q_OBJECT
    /// Every training call since reset(): {albumId, albumClass} maps, in order.
    Q_PROPERTY(QVariantList trainingCalls READ trainingCalls NOTIFY changed)
    /// Analytics events since reset(), in order.
    Q_PROPERTY(QStringList events READ events NOTIFY changed)
    /// Addresses handed to other apps since reset(), in order.
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY changed)
    /// The next training calls fail.
    Q_PROPERTY(bool failTraining MEMBER failTraining NOTIFY changed)
    /// The notification centre, whose settings page the test window shows.
    Q_PROPERTY(NotificationCenter *notificationCenter READ notificationCenter CONSTANT)
    /// True while the system's permission prompt waits for an answer.
    Q_PROPERTY(bool permissionPromptShown READ permissionPromptShown NOTIFY changed)
    /// Listeners the database has opened so far (queries and documents).
    Q_PROPERTY(int listenCalls READ listenCalls)
    /// The "selectedTab" setting; -1 when it holds nothing.
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY changed)

public:
    explicit AlbumsFixtures(FakeServiceGraph &services, QObject *parent = nullptr)
        : QObject(parent)
        , m_services(services)
    {
        connect(&services.notificationCenter, &NotificationCenter::authorizationPromptVisibleChanged, this,
                &AlbumsFixtures::changed);
        connect(&services.stores.standard(), &SettingsStore::valueChanged, this, &AlbumsFixtures::changed);
        m_services.functionsClient.respond = [this](const QString &, const Cloud::Value &) -> Cloud::Value {
            Q_EMIT changed();
            if (failTraining)
                throw ServiceError(QStringLiteral("The training could not start."), QStringLiteral("functions"));
            return Cloud::FieldMap{{QStringLiteral("success"), true}};
        };
    }

    /// The card context "selection" (for a theme of no fields) or "details".
    Q_INVOKABLE QVariant viewContext(const QString &kind) const
    {
        return QVariant::fromValue(kind == u"selection" ? ViewContext::selection(Theme()) : ViewContext::details());
    }

    /// No album, no call, event or opened address; training answers; weekly quota 3; permission
    /// granted as the screens read it, never asked as the centre keeps it.
    Q_INVOKABLE void reset()
    {
        for (const QString &id : std::as_const(m_written))
            m_services.database.inner().deleteDocument(Cloud::DocumentPath(QStringLiteral("albums"), id));
        m_written.clear();
        failTraining = false;
        m_services.functionsClient.calls.clear();
        m_services.analytics.events.clear();
        m_services.urlOpener->log->clear();
        m_services.urlOpener->installed = true;
        setWeeklyTrainingLimit(3);
        m_services.forgetNotificationPermission();
        setNotificationStatus(QStringLiteral("authorized"));
        Q_EMIT changed();
    }

    /// Writes the album document `id` of user "u1" as the back end would: `imageUrls` null for
    /// none, else a list of addresses; created `ageSeconds` ago.
    Q_INVOKABLE void putAlbum(const QString &id, const QString &name, const QString &status,
                              const QVariant &imageUrls = {}, int ageSeconds = 0)
    {
        Cloud::FieldMap fields{{QStringLiteral("id"), id},
                               {QStringLiteral("name"), name},
                               {QStringLiteral("status"), status},
                               {QStringLiteral("user_id"), QStringLiteral("u1")},
                               {QStringLiteral("album_class"), QStringLiteral("animal")},
                               {QStringLiteral("created_at"),
                                Cloud::Timestamp::fromDateTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds))}};
        if (imageUrls.isValid() && !imageUrls.isNull()) {
            Cloud::ValueArray urls;
            for (const QVariant &url : imageUrls.toList())
                urls.append(url.toString());
            fields.insert(QStringLiteral("image_urls"), urls);
        }
        m_services.database.inner().setDocument(Cloud::DocumentPath(QStringLiteral("albums"), id), fields);
        if (!m_written.contains(id))
            m_written.append(id);
    }
    Q_INVOKABLE void removeAlbum(const QString &id)
    {
        m_services.database.inner().deleteDocument(Cloud::DocumentPath(QStringLiteral("albums"), id));
    }

    /// An album for a screen: `imageUrls` null for none.
    Q_INVOKABLE Album album(const QString &id, const QString &name, const QString &status,
                            const QVariant &imageUrls = {}, const QString &albumClass = QStringLiteral("animal")) const
    {
        Album album;
        album.id = id;
        album.name = name;
        album.status = albumStatusFromString(status).value_or(Album::Status::New);
        album.userId = QStringLiteral("u1");
        if (!albumClass.isEmpty())
            album.albumClass = albumClass;
        if (imageUrls.isValid() && !imageUrls.isNull())
            album.imageUrls = imageUrls.toStringList();
        return album;
    }

    /// "request_training_per_week".
    Q_INVOKABLE void setWeeklyTrainingLimit(int perWeek)
    {
        m_services.remoteConfigClient.setActiveValues(QJsonObject{{QStringLiteral("album_minimum_images"), 0},
                                                                  {QStringLiteral("request_training_per_week"), perWeek}});
    }
    /// "none", "notDetermined", "denied" or "authorized".
    Q_INVOKABLE void setNotificationStatus(const QString &status) { m_services.setNotificationStatus(status); }
    [[nodiscard]] bool permissionPromptShown() const { return m_services.notificationCenter.authorizationPromptVisible(); }
    Q_INVOKABLE void answerPermissionPrompt(bool allow) { m_services.notificationCenter.answerAuthorizationPrompt(allow); }
    [[nodiscard]] NotificationCenter *notificationCenter() const { return &m_services.notificationCenter; }

    [[nodiscard]] int listenCalls() const { return m_services.database.calls(Cloud::FakeDatabase::Operation::Listen); }
    [[nodiscard]] int selectedTab() const
    {
        SettingsStore &settings = m_services.stores.standard();
        return settings.contains(QStringLiteral("selectedTab")) ? int(settings.integerValue(QStringLiteral("selectedTab"))) : -1;
    }
    Q_INVOKABLE void clearSelectedTab() { m_services.stores.standard().remove(QStringLiteral("selectedTab")); }

    [[nodiscard]] QVariantList trainingCalls() const
    {
        QVariantList calls;
        for (const auto &call : std::as_const(m_services.functionsClient.calls)) {
            const Cloud::FieldMap data = call.data.toMap();
            calls.append(QVariantMap{{QStringLiteral("name"), call.name},
                                     {QStringLiteral("albumId"), data.value(QStringLiteral("albumId")).toString()},
                                     {QStringLiteral("albumClass"), data.value(QStringLiteral("albumClass")).toString()}});
        }
        return calls;
    }
    [[nodiscard]] QStringList events() const { return m_services.analytics.events; }
    [[nodiscard]] QStringList openedUrls() const { return m_services.urlOpener->openedUrls(); }

    bool failTraining = false;

Q_SIGNALS:
    void changed();

private:
    FakeServiceGraph &m_services;
    QStringList m_written;
};
