/*
 * Stands in for FirestoreService. Each feed method hands out a test-driven Subject's publisher and
 * counts the request. Theme reads can be refused, or held per collection until released. Album and
 * push token writes are recorded or refused. The base class gets the in-object FakeDatabase, and
 * openListeners() totals the subscribers of the four subjects, so a test can check that feeds were
 * dropped.
 */
#pragma once

#include "Core/Services/FirestoreService.h"
#include "tests/Support/FakeDatabase.h"

#include <QCoroSignal>

/// The database service with its feeds driven by hand and its reads and writes recorded.
class FakeFirestoreService : public QObject, public FirestoreService
{
    Q_OBJECT
public:
    explicit FakeFirestoreService(Logger &logger)
        : FirestoreService(m_database, logger)
    {}

    Reactive::Subject<QList<Theme>> featured;
    Reactive::Subject<QList<Collection>> collections;
    Reactive::Subject<QList<Generation>> generations;
    Reactive::Subject<QList<Album>> albums;
    int listenCalls = 0;
    // The user id of the latest albumsPublisher() call.
    QString lastAlbumsUser;

    QList<Album> savedAlbums;
    QStringList savedFlavors;
    QList<UserPushTokenDocument> pushTokens;
    bool failWrites = false;
    bool failReads = false;
    bool holdThemeReads = false;

    [[nodiscard]] int openListeners() const
    {
        return int(featured.publisher().subscriberCount() + collections.publisher().subscriberCount()
                   + generations.publisher().subscriberCount() + albums.publisher().subscriberCount());
    }

    Reactive::Publisher<QList<Theme>> featuredThemesPublisher() override { return fresh(featured); }
    Reactive::Publisher<QList<Collection>> collectionsPublisher() override { return fresh(collections); }
    Reactive::Publisher<QList<Generation>> generationsPublisher(QString) override { return fresh(generations); }
    Reactive::Publisher<QList<Album>> albumsPublisher(QString userId) override
    {
        lastAlbumsUser = userId;
        return fresh(albums);
    }

    QCoro::Task<QList<Theme>> themes(QString inCollection) override
    {
        if (failReads)
            throw ServiceError(u"Read refused."_qs);
        // Loops because themeReadReleased fires for any collection; a read resumes only once its
        // own collection is in m_released.
        while (holdThemeReads && !m_released.contains(inCollection))
            co_await qCoro(this, &FakeFirestoreService::themeReadReleased);
        // Answers one theme whose id is "t-" plus the collection, e.g. collection "c1" gives id
        // "t-c1".
        Theme theme;
        theme.id = u"t-"_qs + inCollection;
        theme.collection = inCollection;
        co_return QList<Theme>{theme};
    }
    void releaseThemeRead(const QString &collection)
    {
        // Released collections stay in the list, so later reads of the same collection no longer
        // wait.
        m_released.append(collection);
        Q_EMIT themeReadReleased();
    }

    QCoro::Task<QList<Generation>> featuredGenerations(QString) override { co_return QList<Generation>{}; }

    QCoro::Task<> saveAlbum(Album album, QString modelFlavor) override
    {
        if (failWrites)
            throw ServiceError(u"Write refused."_qs);
        savedAlbums.append(album);
        savedFlavors.append(modelFlavor);
        co_return;
    }
    QCoro::Task<> addUserPushTokenDocument(UserPushTokenDocument document) override
    {
        if (failWrites)
            throw ServiceError(u"Write refused."_qs);
        pushTokens.append(document);
        co_return;
    }

Q_SIGNALS:
    void themeReadReleased();

private:
    template<typename T>
    Reactive::Publisher<T> fresh(Reactive::Subject<T> &subject)
    {
        // All four feed methods go through here, so listenCalls counts feed requests, not
        // subscriptions.
        ++listenCalls;
        return subject.publisher();
    }

    Cloud::FakeDatabase m_database;
    QStringList m_released;
};
