// RemoteImage and the image provider over the engine's own pipeline, with the shared set-up and
// the `RemoteImageFixtures`.
#include "Platform/UI/RemoteImageProvider.h"
#include "tests/Platform/Images/RemoteImageSingletons.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlEngine>
#include <QtQuickTest>

class RemoteImageSetup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        QuickTestSetup::registerServices();
        make<RemoteImageFixtures>();
    }
    void prepareEngine(QQmlEngine *engine) override { RemoteImageProvider::install(engine); }
};

QUICK_TEST_MAIN_WITH_SETUP(RemoteImageQuickTest, RemoteImageSetup)
