// The Home tab's Quick tests: the shared set-up with the hub over a seeded catalogue whose
// collection reads can be held (HomeTestGraph), and `HomeFixtures` (module Brivel.HomeTests)
// to seed it, hold and release reads, set the flags and read what was logged and opened.
#include "tests/Themes/Home/HomeSingletons.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlEngine>
#include <QtQuickTest>

class HomeQuickTestSetup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        HomeTestGraph &graph = make<HomeTestGraph>();
        HomeFixtures &fixtures = make<HomeFixtures>(graph);
        FakeServiceGraph &s = graph.services;
        // Every call of the opener and the analytics shows in the fixture's lists.
        QObject::connect(&s.linkOpener, &LinkOpener::opened, &fixtures, &HomeFixtures::changed);
        registerCoreSingletons(s.coreSingletons(graph.hub));
        sendAlertsToErrorQueue(s.logger);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(HomeQuickTest, HomeQuickTestSetup)
