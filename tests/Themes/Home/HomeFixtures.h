#pragma once

// What the Home tab's Quick tests drive: the seeded catalogue, held reads, the flags, and what
// was logged and opened.

#include "tests/Themes/Home/HomeTestGraph.h"
#include <QObject>

/// The `HomeFixtures` singleton of Brivel.HomeTests, over the Home test graph.
class HomeFixtures : public QObject
{
    Q_OBJECT
    /// Collection reads wait for releaseRead() while set.
    Q_PROPERTY(bool holdReads READ holdReads WRITE setHoldReads NOTIFY changed)
    /// Analytics events and "open <url>" lines since reset().
    Q_PROPERTY(QStringList events READ events NOTIFY changed)
    /// The addresses handed to other apps, in order.
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY changed)
    /// True once the hub shows the empty catalogue of reset().
    Q_PROPERTY(bool settled READ settled)

public:
    explicit HomeFixtures(HomeTestGraph &graph)
        : m_graph(graph)
    {}

    [[nodiscard]] bool holdReads() const { return m_graph.firestore.holdReads; }
    void setHoldReads(bool hold)
    {
        m_graph.firestore.holdReads = hold;
        Q_EMIT changed();
    }
    [[nodiscard]] QStringList events() const { return m_graph.services.analytics.events; }
    [[nodiscard]] QStringList openedUrls() const { return m_graph.services.urlOpener->openedUrls(); }

    /// An empty catalogue, signed in as "u1", onboarded, never asked to rate, nothing recorded.
    Q_INVOKABLE void reset()
    {
        m_graph.clearCatalogue();
        m_graph.firestore.holdReads = false;
        m_graph.signIn(QStringLiteral("u1"));
        m_graph.services.defaults.setUserOnboarded(true);
        m_graph.setAlreadyAskedToRate(false);
        m_graph.services.analytics.events.clear();
        m_graph.services.urlOpener->log->clear();
        // Leaves the collection's list loaded and empty, whatever an earlier test loaded.
        m_graph.hub.updateFilteredThemes(QStringLiteral("-"));
        Q_EMIT changed();
    }
    [[nodiscard]] bool settled() const
    {
        const BrivelManager &hub = m_graph.hub;
        return hub.featuredThemes() && hub.featuredThemes()->isEmpty() && hub.collections()
            && hub.collections()->isEmpty() && hub.filteredThemes() && hub.filteredThemes()->isEmpty();
    }
    /// A collection document: {id, name, order, disabled}.
    Q_INVOKABLE void addCollection(const QVariantMap &fields)
    {
        m_graph.seedCollection({std::nullopt, fields.value(QStringLiteral("id")).toString(), fields.value(QStringLiteral("name")).toString(),
                                fields.value(QStringLiteral("disabled")).toBool(), fields.value(QStringLiteral("order")).toLongLong()});
    }
    Q_INVOKABLE void removeCollection(const QString &id)
    {
        m_graph.services.database.inner().deleteDocument(Cloud::DocumentPath(Cloud::CollectionPath(QStringLiteral("collections")), id));
    }
    /// A theme document: {id, name, description, collection, featured, images (list of url)}.
    Q_INVOKABLE void addTheme(const QVariantMap &fields)
    {
        Theme theme;
        theme.id = fields.value(QStringLiteral("id")).toString();
        theme.name = fields.value(QStringLiteral("name"), theme.id).toString();
        theme.description = fields.value(QStringLiteral("description")).toString();
        theme.collection = fields.value(QStringLiteral("collection")).toString();
        theme.featured = fields.value(QStringLiteral("featured")).toBool();
        if (fields.contains(QStringLiteral("images"))) {
            QList<QUrl> images;
            for (const QVariant &image : fields.value(QStringLiteral("images")).toList())
                images.append(image.toUrl());
            theme.sampleImageUrls = images;
        }
        m_graph.seedTheme(theme);
    }
    /// Lets one held read of the collection `id` finish.
    Q_INVOKABLE void releaseRead(const QString &id) { m_graph.firestore.releaseRead(id); }
    /// The next read of a collection's themes fails.
    Q_INVOKABLE void failNextRead()
    {
        m_graph.services.database.failNext(Cloud::FakeDatabase::Operation::Query, ServiceError(QStringLiteral("The read was refused.")));
    }
    Q_INVOKABLE void setUserOnboarded(bool onboarded) { m_graph.services.defaults.setUserOnboarded(onboarded); }
    Q_INVOKABLE void setAlreadyAskedToRate(bool asked) { m_graph.setAlreadyAskedToRate(asked); }
    Q_INVOKABLE void setSignedIn(bool signedIn)
    {
        m_graph.signIn(signedIn ? std::optional<QString>(QStringLiteral("u1")) : std::nullopt);
    }

Q_SIGNALS:
    void changed();

private:
    HomeTestGraph &m_graph;
};
