#pragma once

// A hub for the theme-details and album-selection tests: the real quota check and generation
// request over fake services, with the albums and generations feeds sent by hand, and examples
// and requests that can be held until released.

#include "Core/Hub/BrivelManager.h"
#include "Core/Services/AuthenticationService.h"
#include "Platform/Settings/SettingsStore.h"
#include "tests/Support/FakeFirestoreService.h"
#include "tests/Support/FakeServiceGraph.h"

#include <QCoroSignal>
#include <QJsonObject>

/// The hub the screens and view models under test reach.
class SelectionHub : public BrivelManager
{
    Q_OBJECT
    /// How many times the examples were asked for.
    Q_PROPERTY(int featuredCalls READ featuredCalls NOTIFY recorded)
    /// Every generation request that reached the cloud function, as "albumId/themeId".
    Q_PROPERTY(QStringList requests READ requests NOTIFY recorded)
    /// How the cloud function answers: "generation" (id "g1"), "refusal" (no success, which the
    /// hub reports) or "silent" (the hub answers nothing and reports nothing).
    Q_PROPERTY(QString answer MEMBER answer)
    /// Examples and requests wait for release while set.
    Q_PROPERTY(bool holdExamples MEMBER holdExamples)
    Q_PROPERTY(bool holdRequests MEMBER holdRequests)
    /// Analytics events logged so far, in order.
    Q_PROPERTY(QStringList events READ events)
    /// The "selectedTab" setting; -1 when it holds nothing.
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)

public:
    SelectionHub(FakeServiceGraph &s, FakeFirestoreService &firestore)
        : BrivelManager(s.hubServices(firestore))
        , m_services(s)
        , m_firestore(firestore)
    {
        s.functionsClient.respond = [this](const QString &, const Cloud::Value &data) {
            m_requests.append(field(data, QStringLiteral("albumId")) + u'/' + field(data, QStringLiteral("themeId")));
            Q_EMIT recorded();
            if (answer == QStringLiteral("refusal"))
                return Cloud::Value(Cloud::FieldMap{{QStringLiteral("success"), Cloud::Value(false)}});
            const Cloud::FieldMap reply{{QStringLiteral("generation_id"), Cloud::Value(QStringLiteral("g1"))}};
            return Cloud::Value(Cloud::FieldMap{{QStringLiteral("success"), Cloud::Value(true)},
                                                {QStringLiteral("data"), Cloud::Value(reply)}});
        };
        connect(&s.stores.standard(), &SettingsStore::valueChanged, this, [this](const QString &key) {
            if (key == u"selectedTab")
                Q_EMIT selectedTabChanged();
        });
    }

    /// Signed in as "u1" with both lists absent, a weekly limit of 3, examples of none, nothing
    /// held, the function answering a generation, the analytics and the tab setting emptied.
    Q_INVOKABLE void reset()
    {
        answer = QStringLiteral("generation");
        holdExamples = holdRequests = false;
        releaseAll();
        m_examples.clear();
        m_featuredCalls = 0;
        m_requests.clear();
        m_services.analytics.events.clear();
        m_services.stores.standard().remove(QStringLiteral("selectedTab"));
        setWeeklyGenerationLimit(3);
        // Out and in again, so the lists are absent until sent.
        m_services.authClient.setCurrentUser(std::nullopt);
        m_services.auth.setUserId(std::nullopt);
        m_services.authClient.setCurrentUser(Cloud::AuthUser{QStringLiteral("u1")});
        m_services.auth.setUserId(QStringLiteral("u1"));
        Q_EMIT recorded();
    }

    /// A theme as the Home tab hands it over.
    Q_INVOKABLE Theme theme(const QString &id, const QString &name, const QString &description) const
    {
        Theme theme;
        theme.id = id;
        theme.name = name;
        theme.description = description;
        return theme;
    }
    /// Publishes the user's albums: each {id, status, name, imageUrls}, in the order given.
    Q_INVOKABLE void sendAlbums(const QVariantList &albums)
    {
        QList<Album> list;
        for (const QVariant &entry : albums) {
            const QVariantMap map = entry.toMap();
            Album album;
            album.id = map.value(QStringLiteral("id")).toString();
            album.name = map.value(QStringLiteral("name"), album.id).toString();
            album.status = albumStatusFromString(map.value(QStringLiteral("status")).toString()).value_or(Album::Status::New);
            album.userId = QStringLiteral("u1");
            album.imageUrls = map.value(QStringLiteral("imageUrls")).toStringList();
            list.append(album);
        }
        m_firestore.albums.send(list);
    }
    /// Publishes `count` pending generations made this week.
    Q_INVOKABLE void sendGenerations(int count)
    {
        QList<Generation> list;
        for (int i = 0; i < count; ++i)
            list.append(Generation{QStringLiteral("a1"), Cloud::Timestamp::fromDateTime(QDateTime::currentDateTimeUtc()),
                                   QStringLiteral("old") + QString::number(i), std::nullopt, Generation::Status::Pending, QStringLiteral("t1"),
                                   QStringLiteral("Oil"), QStringLiteral("u1"), false});
        m_firestore.generations.send(list);
    }
    /// "request_generation_per_week".
    Q_INVOKABLE void setWeeklyGenerationLimit(int limit)
    {
        m_services.remoteConfigClient.setActiveValues(QJsonObject{{QStringLiteral("request_generation_per_week"), limit}});
    }
    Q_INVOKABLE void setExamples(const QString &themeId, const QList<QUrl> &urls) { m_examples.insert(themeId, urls); }
    Q_INVOKABLE void releaseAll() { Q_EMIT released(); }
    [[nodiscard]] QStringList events() const { return m_services.analytics.events; }
    [[nodiscard]] int selectedTab() const
    {
        const QVariant value = m_services.stores.standard().value(QStringLiteral("selectedTab"));
        return value.isValid() ? value.toInt() : -1;
    }

    [[nodiscard]] int featuredCalls() const { return m_featuredCalls; }
    [[nodiscard]] QStringList requests() const { return m_requests; }

    QCoro::Task<QList<QUrl>> getFeaturedGenerationImages(QString themeId) override
    {
        ++m_featuredCalls;
        Q_EMIT recorded();
        if (holdExamples)
            co_await qCoro(this, &SelectionHub::released);
        co_return m_examples.value(themeId);
    }
    QCoro::Task<std::optional<Generation>> requestAlbumGeneration(QString albumId, QString themeId) override
    {
        if (holdRequests)
            co_await qCoro(this, &SelectionHub::released);
        if (answer == QStringLiteral("silent")) {
            m_requests.append(albumId + u'/' + themeId);
            Q_EMIT recorded();
            co_return std::nullopt;
        }
        co_return co_await BrivelManager::requestAlbumGeneration(albumId, themeId);
    }

    QString answer;
    bool holdExamples = false;
    bool holdRequests = false;

Q_SIGNALS:
    void recorded();
    void released();
    void selectedTabChanged();

private:
    static QString field(const Cloud::Value &data, const QString &key)
    {
        if (!data.isMap())
            return {};
        const Cloud::Value value = data.toMap().value(key);
        return value.isString() ? value.toString() : QString();
    }

    FakeServiceGraph &m_services;
    FakeFirestoreService &m_firestore;
    QHash<QString, QList<QUrl>> m_examples;
    int m_featuredCalls = 0;
    QStringList m_requests;
};

/// The fake services and the hub over them.
struct SelectionRig
{
    FakeServiceGraph services;
    FakeFirestoreService firestore{services.logger};
    SelectionHub hub{services, firestore};
};
