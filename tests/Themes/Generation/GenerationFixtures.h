#pragma once

// What the generation and History screen tests drive beyond the screens: generation documents
// in the fake database, the notification permission, the quota, the generation callable's
// answer, and what reached analytics and the URL opener. Reached in QML as the singleton
// `GenerationFixtures`, which GenerationQuickTestSetup makes for every engine.

#include "Platform/Cloud/Database/Query.h"
#include "Platform/Cloud/DocumentCoder.h"
#include "Platform/Errors/ServiceError.h"
#include "tests/Support/FakeServiceGraph.h"
#include "tests/Support/RecordingBrivelManager.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QVariantMap>

class GenerationFixtures : public QObject
{
    Q_OBJECT
    /// The notification centre, whose settings page the test window shows.
    Q_PROPERTY(NotificationCenter *notificationCenter READ notificationCenter CONSTANT)
    /// Every listener made so far (the user's list and each screen's document).
    Q_PROPERTY(int listenCalls READ listenCalls)
    /// True while the permission prompt waits for the user.
    Q_PROPERTY(bool permissionPromptShown READ permissionPromptShown NOTIFY changed)
    /// The album and theme ids of every generation call since reset(), as "album/theme".
    Q_PROPERTY(QStringList generationCalls READ generationCalls)
    /// Analytics events since reset(), in order.
    Q_PROPERTY(QStringList events READ events)
    /// The addresses handed to other apps since reset(), in order.
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY changed)

public:
    GenerationFixtures(FakeServiceGraph &services, RecordingBrivelManager &hub)
        : m_services(services)
        , m_hub(hub)
    {
        connect(&services.notificationCenter, &NotificationCenter::authorizationPromptVisibleChanged, this,
                &GenerationFixtures::changed);
        connect(services.urlOpener.get(), &RecordingUrlOpener::openedUrlsChanged, this, &GenerationFixtures::changed);
    }

    /// A generation from a map of its fields: id, albumId, themeId, themeName, status
    /// ("failed" by default), userId ("u1" by default), createdAt (a Date; absent when left
    /// out), outputImageUrls (a list of addresses; absent when left out or null), featured.
    Q_INVOKABLE Generation make(const QVariantMap &fields) const { return generation(fields); }

    /// Writes the generation document (the back end's write), as `make` reads the map.
    Q_INVOKABLE void write(const QVariantMap &fields)
    {
        const Generation record = generation(fields);
        Cloud::FieldMap document;
        const Cloud::FieldMap all = Cloud::DocumentEncoder(Cloud::KeyStrategy::ConvertSnakeCase).documentFields(record.toFields());
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            if (!it.value().isNull())
                document.insert(it.key(), it.value());
        }
        if (fields.contains(u"rawStatus"_qs))
            document.insert(u"status"_qs, fields.value(u"rawStatus"_qs).toString());
        m_services.database.inner().setDocument(Cloud::CollectionPath(u"generations"_qs).document(record.id), document);
    }
    /// Writes `count` generations of "u1", newest first from now, alternating the statuses.
    Q_INVOKABLE void writeMany(int count, const QUrl &image)
    {
        const QStringList statuses{u"success"_qs, u"pending"_qs, u"failed"_qs, u"new"_qs};
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < count; ++i) {
            write({{u"id"_qs, u"g%1"_qs.arg(i, 3, 10, QChar(u'0'))},
                   {u"themeName"_qs, u"Theme number %1"_qs.arg(i)},
                   {u"status"_qs, statuses.at(i % statuses.size())},
                   {u"createdAt"_qs, now.addSecs(-60 * i)},
                   {u"outputImageUrls"_qs, QVariantList{image}}});
        }
    }
    Q_INVOKABLE void remove(const QString &id)
    {
        m_services.database.inner().deleteDocument(Cloud::CollectionPath(u"generations"_qs).document(id));
    }
    /// The database the app's services read (a bench listens to it bare).
    [[nodiscard]] Cloud::Database &database() { return m_services.database; }
    [[nodiscard]] int listenCalls() const { return m_services.database.calls(Cloud::FakeDatabase::Operation::Listen); }
    Q_INVOKABLE void failListeners() { m_services.database.failListeners(ServiceError(u"The listener broke."_qs)); }

    /// "none", "notDetermined", "denied" or "authorized".
    Q_INVOKABLE void setNotificationStatus(const QString &status) { m_services.setNotificationStatus(status); }
    [[nodiscard]] bool permissionPromptShown() const { return m_services.notificationCenter.authorizationPromptVisible(); }
    /// The user's answer to the permission prompt.
    Q_INVOKABLE void answerPermissionPrompt(bool allow) { m_services.notificationCenter.answerAuthorizationPrompt(allow); }
    [[nodiscard]] NotificationCenter *notificationCenter() const { return &m_services.notificationCenter; }

    /// "request_generation_per_week".
    Q_INVOKABLE void setWeeklyGenerationLimit(int limit)
    {
        m_services.remoteConfigClient.setActiveValues(
            QJsonObject{{u"album_minimum_images"_qs, 0}, {u"request_generation_per_week"_qs, limit}});
    }
    /// How "GenerateImagesFromAlbum" answers: "id:<generation id>", "noId" (success without an
    /// id) or "fail" (the call fails).
    Q_INVOKABLE void answerGenerationWith(const QString &answer)
    {
        m_services.functionsClient.respond = [answer](const QString &, const Cloud::Value &) -> Cloud::Value {
            if (answer == u"fail")
                throw ServiceError(u"The generation could not be requested."_qs, u"functions"_qs);
            Cloud::FieldMap data;
            if (answer.startsWith(u"id:"))
                data.insert(u"generation_id"_qs, answer.mid(3));
            return Cloud::FieldMap{{u"success"_qs, true}, {u"data"_qs, data}};
        };
    }
    [[nodiscard]] QStringList generationCalls() const
    {
        QStringList calls;
        for (const auto &call : m_services.functionsClient.calls) {
            if (call.name == u"GenerateImagesFromAlbum" && call.data.isMap())
                calls << call.data.toMap().value(u"albumId"_qs).toString() + u'/'
                        + call.data.toMap().value(u"themeId"_qs).toString();
        }
        return calls;
    }
    [[nodiscard]] QStringList events() const { return m_services.analytics.events; }
    [[nodiscard]] QStringList openedUrls() const { return m_services.urlOpener->openedUrls(); }

    /// Signed in as "u1", no documents, nothing recorded, limit 5, permission not read yet.
    Q_INVOKABLE void reset()
    {
        m_hub.reset();
        const auto all = m_services.database.inner().documents(Cloud::Query(Cloud::CollectionPath(u"generations"_qs)));
        for (const auto &document : all.documents)
            remove(document.path.id());
        setWeeklyGenerationLimit(5);
        answerGenerationWith(u"id:g-new"_qs);
        m_services.functionsClient.calls.clear();
        m_services.analytics.events.clear();
        m_services.urlOpener->log->clear();
        m_services.forgetNotificationPermission();
        setNotificationStatus(QStringLiteral("none"));
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    static Generation generation(const QVariantMap &fields)
    {
        Generation g;
        g.id = fields.value(u"id"_qs, u"g1"_qs).toString();
        g.albumId = fields.value(u"albumId"_qs, u"a1"_qs).toString();
        g.themeId = fields.value(u"themeId"_qs, u"t1"_qs).toString();
        g.themeName = fields.value(u"themeName"_qs).toString();
        g.status = generationStatusFromString(fields.value(u"status"_qs, u"failed"_qs).toString())
                       .value_or(Generation::Status::Failed);
        g.userId = fields.value(u"userId"_qs, u"u1"_qs).toString();
        const QVariant created = fields.value(u"createdAt"_qs);
        if (created.isValid() && !created.isNull())
            g.createdAt = Cloud::Timestamp::fromDateTime(created.toDateTime());
        const QVariant outputs = fields.value(u"outputImageUrls"_qs);
        if (outputs.isValid() && !outputs.isNull()) {
            QList<QUrl> urls;
            for (const QVariant &url : outputs.toList())
                urls << url.toUrl();
            g.outputImageUrls = urls;
        }
        if (fields.contains(u"featured"_qs))
            g.featured = fields.value(u"featured"_qs).toBool();
        return g;
    }

    FakeServiceGraph &m_services;
    RecordingBrivelManager &m_hub;
};
