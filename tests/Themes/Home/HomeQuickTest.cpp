// The Home tab's Quick tests: the shared set-up with the hub over a seeded catalogue whose
// collection reads can be held (HomeTestGraph), and `HomeFixtures` (module Brivel.HomeTests)
// to seed it, hold and release reads, set the flags and read what was logged and opened.
#include "tests/Themes/Home/HomeSingletons.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlEngine>
#include <QtQuickTest>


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
        madeBySetup<HomeFixtures>() = m_fixtures.get();
        QObject::connect(&s.logger, &Logger::alertErrorAssigned, &errorQueue(), &AlertQueue::showError);
    }
    void tearDown() override
    {
        madeBySetup<HomeFixtures>() = nullptr;
        m_fixtures.reset();
        m_graph.reset();
    }

private:
    std::unique_ptr<HomeTestGraph> m_graph;
    std::unique_ptr<HomeFixtures> m_fixtures;
};

QUICK_TEST_MAIN_WITH_SETUP(HomeQuickTest, HomeQuickTestSetup)
#include "HomeQuickTest.moc"
