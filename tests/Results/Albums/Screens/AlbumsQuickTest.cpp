#include "tests/Results/Albums/Screens/AlbumsSingletons.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlEngine>
#include <QtQuickTest>

/// The shared set-up over the fake graph, with fresh album fixtures for each engine.
class Setup : public QuickTestSetup
{
protected:
    void prepareEngine(QQmlEngine *) override { make<AlbumsFixtures>(*services()); }
};

QUICK_TEST_MAIN_WITH_SETUP(AlbumsQuickTest, Setup)
