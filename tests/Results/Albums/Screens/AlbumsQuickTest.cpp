#include "tests/Results/Albums/Screens/AlbumsFixtures.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

using namespace Qt::StringLiterals;

/// The shared set-up over the fake graph, with the album fixtures as `albumsFixtures`.
class Setup : public QuickTestSetup
{
protected:
    void prepareEngine(QQmlEngine *engine) override
    {
        m_fixtures = std::make_unique<AlbumsFixtures>(*services());
        engine->rootContext()->setContextProperty(u"albumsFixtures"_s, m_fixtures.get());
    }
    void tearDown() override { m_fixtures.reset(); }

private:
    std::unique_ptr<AlbumsFixtures> m_fixtures;
};

QUICK_TEST_MAIN_WITH_SETUP(AlbumsQuickTest, Setup)
