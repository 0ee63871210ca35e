#pragma once

// The Home tab's world for tests: the hub over a real database service on a fake database, so
// the catalogue is seeded as documents, with collection reads that can be held and released one
// by one to finish them in any order.

#include "Core/Hub/BrivelManager.h"
#include "Orbanix/Utilities.h"
#include "tests/Support/FakeServiceGraph.h"

#include <QObject>
#include <QStringList>

#include <QCoroSignal>

/// The database service with reads of a collection's themes that wait, while `holdReads` is set,
/// until releaseRead() names their collection.
class HeldFirestoreService : public QObject, public FirestoreService
{
    Q_OBJECT
public:
    HeldFirestoreService(Cloud::Database &database, Logger &logger)
        : FirestoreService(database, logger)
    {}

    QCoro::Task<QList<Theme>> themes(QString inCollection) override
    {
        ++reads;
        while (holdReads && !m_released.contains(inCollection))
            co_await qCoro(this, &HeldFirestoreService::readReleased);
        m_released.removeOne(inCollection);
        co_return co_await FirestoreService::themes(inCollection);
    }

    /// Lets one held read of `collection` go on.
    void releaseRead(const QString &collection)
    {
        m_released.append(collection);
        Q_EMIT readReleased();
    }

    bool holdReads = false;
    int reads = 0;

Q_SIGNALS:
    void readReleased();

private:
    QStringList m_released;
};

/// The fake services, the held database service and a hub over them, signed in as "u1".
struct HomeTestGraph
{
    FakeServiceGraph services;
    HeldFirestoreService firestore{services.database, services.logger};
    BrivelManager hub{services.hubServices(firestore)};

    HomeTestGraph() { signIn(QStringLiteral("u1")); }

    /// Signs `userId` in, or signs out when absent, as the auth client would report it.
    void signIn(const std::optional<QString> &userId)
    {
        services.authClient.setCurrentUser(userId ? std::optional(Cloud::AuthUser{*userId}) : std::nullopt);
        services.auth.setUserId(userId);
    }

    void seed(const QString &collection, const QString &id, const Cloud::FieldMap &recordFields)
    {
        services.database.inner().setDocument(Cloud::DocumentPath(Cloud::CollectionPath(collection), id),
                                              Orbanix::snakeCaseEncoder().documentFields(recordFields));
    }
    void seedCollection(const Collection &collection)
    {
        seed(QStringLiteral("collections"), collection.id, collection.toFields());
    }
    void seedTheme(const Theme &theme) { seed(QStringLiteral("themes"), theme.id, theme.toFields()); }

    /// Removes every theme and collection.
    void clearCatalogue()
    {
        auto &database = services.database.inner();
        for (const QString &name : {QStringLiteral("themes"), QStringLiteral("collections")}) {
            const Cloud::QuerySnapshot all = database.documents(Cloud::Query(Cloud::CollectionPath(name)));
            for (const auto &document : all.documents)
                database.deleteDocument(document.path);
        }
    }

    void setAlreadyAskedToRate(bool asked)
    {
        services.defaults.defaults().setValue(UserDefaultsService::keyText(UserDefaultsService::Key::alreadyAskToRate),
                                              asked);
    }
};
