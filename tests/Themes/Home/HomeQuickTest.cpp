// The Home tab's Quick tests: the shared set-up with the hub over a seeded catalogue whose
// collection reads can be held (HomeTestGraph), and `HomeFixtures` (module Brivel.HomeTests)
// to seed it, hold and release reads, set the flags and read what was logged and opened.
#include "tests/Support/QuickTestSetup.h"
#include "tests/Themes/Home/HomeTestGraph.h"

#include <QQmlEngine>
#include <QtQuickTest>

using namespace Qt::StringLiterals;

class HomeFixtures : public QObject
{
    Q_OBJECT
    /// Collection reads wait for releaseRead() while set.
    Q_PROPERTY(bool holdReads READ holdReads WRITE setHoldReads NOTIFY changed)
    /// Analytics events and "open <url>" lines since reset().
    Q_PROPERTY(QStringList events READ events NOTIFY changed)
    Q_PROPERTY(QStringList opened READ opened NOTIFY changed)

public:
    explicit HomeFixtures(HomeTestGraph &graph) : m_graph(graph) {}

    [[nodiscard]] bool holdReads() const { return m_graph.firestore.holdReads; }
    void setHoldReads(bool hold)
    {
        m_graph.firestore.holdReads = hold;
        Q_EMIT changed();
    }
    [[nodiscard]] QStringList events() const { return m_graph.services.analytics.events; }
    [[nodiscard]] QStringList opened() const { return *m_graph.services.urlOpener->log; }

    /// An empty catalogue, signed in as "u1", onboarded, never asked to rate, nothing recorded.
    Q_INVOKABLE void reset()
    {
        m_graph.clearCatalogue();
        m_graph.firestore.holdReads = false;
        m_graph.signIn(u"u1"_s);
        m_graph.services.defaults.setUserOnboarded(true);
        m_graph.setAlreadyAskedToRate(false);
        m_graph.services.analytics.events.clear();
        m_graph.services.urlOpener->log->clear();
        // Leaves the collection's list loaded and empty, whatever an earlier test loaded.
        m_graph.hub.updateFilteredThemes(u"-"_s);
        Q_EMIT changed();
    }
    /// True once the hub shows the empty catalogue of reset().
    Q_INVOKABLE bool settled() const
    {
        const BrivelManager &hub = m_graph.hub;
        return hub.featuredThemes() && hub.featuredThemes()->isEmpty() && hub.collections()
            && hub.collections()->isEmpty() && hub.filteredThemes() && hub.filteredThemes()->isEmpty();
    }
    /// A collection document: {id, name, order, disabled}.
    Q_INVOKABLE void addCollection(const QVariantMap &fields)
    {
        m_graph.seedCollection({std::nullopt, fields.value(u"id"_s).toString(), fields.value(u"name"_s).toString(),
                                fields.value(u"disabled"_s).toBool(), fields.value(u"order"_s).toLongLong()});
    }
    Q_INVOKABLE void removeCollection(const QString &id)
    {
        m_graph.services.database.inner().deleteDocument(Cloud::DocumentPath(Cloud::CollectionPath(u"collections"_s), id));
    }
    /// A theme document: {id, name, description, collection, featured, images (list of url)}.
    Q_INVOKABLE void addTheme(const QVariantMap &fields)
    {
        Theme theme;
        theme.id = fields.value(u"id"_s).toString();
        theme.name = fields.value(u"name"_s, theme.id).toString();
        theme.description = fields.value(u"description"_s).toString();
        theme.collection = fields.value(u"collection"_s).toString();
        theme.featured = fields.value(u"featured"_s).toBool();
        if (fields.contains(u"images"_s)) {
            QList<QUrl> images;
            for (const QVariant &image : fields.value(u"images"_s).toList())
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
        m_graph.services.database.failNext(Cloud::FakeDatabase::Operation::Query, ServiceError(u"The read was refused."_s));
    }
    Q_INVOKABLE void setUserOnboarded(bool onboarded) { m_graph.services.defaults.setUserOnboarded(onboarded); }
    Q_INVOKABLE void setAlreadyAskedToRate(bool asked) { m_graph.setAlreadyAskedToRate(asked); }
    Q_INVOKABLE void setSignedIn(bool signedIn)
    {
        m_graph.signIn(signedIn ? std::optional<QString>(u"u1"_s) : std::nullopt);
    }

Q_SIGNALS:
    void changed();

private:
    HomeTestGraph &m_graph;
};

class HomeQuickTestSetup : public QuickTestSetup
{
    Q_OBJECT

protected:
    void registerServices() override
    {
        m_graph = std::make_unique<HomeTestGraph>();
        m_fixtures = std::make_unique<HomeFixtures>(*m_graph);
        FakeServiceGraph &s = m_graph->services;
        // Every call of the opener and the analytics shows in the fixture's lists.
        QObject::connect(&s.linkOpener, &LinkOpener::opened, m_fixtures.get(), &HomeFixtures::changed);
        registerCoreSingletons(s.coreSingletons(m_graph->hub));
        qmlRegisterSingletonInstance("Brivel.HomeTests", 1, 0, "HomeFixtures", m_fixtures.get());
        QObject::connect(&s.logger, &Logger::alertErrorAssigned, &errorQueue(), &AlertQueue::showError);
    }
    void tearDown() override
    {
        m_fixtures.reset();
        m_graph.reset();
    }

private:
    std::unique_ptr<HomeTestGraph> m_graph;
    std::unique_ptr<HomeFixtures> m_fixtures;
};

QUICK_TEST_MAIN_WITH_SETUP(HomeQuickTest, HomeQuickTestSetup)
#include "HomeQuickTest.moc"
