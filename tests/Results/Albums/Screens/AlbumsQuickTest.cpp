#include "tests/Results/Albums/Screens/AlbumsSingletons.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlEngine>
#include <QtQuickTest>

/// The shared set-up over the fake graph, with fresh album fixtures for each engine.
class Setup : public QuickTestSetup
{
protected:
    void prepareEngine(QQmlEngine *) override
    {
        m_fixtures = std::make_unique<AlbumsFixtures>(*services());
        madeBySetup<AlbumsFixtures>() = m_fixtures.get();
    }
    void tearDown() override
    {
        madeBySetup<AlbumsFixtures>() = nullptr;
        m_fixtures.reset();
    }

private:
    std::unique_ptr<AlbumsFixtures> m_fixtures;
};

QUICK_TEST_MAIN_WITH_SETUP(AlbumsQuickTest, Setup)
