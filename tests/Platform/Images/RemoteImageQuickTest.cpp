// RemoteImage and the image provider over the engine's own pipeline, with the shared set-up and
// the `ImageFiles` fixtures.
#include "Platform/UI/RemoteImageProvider.h"
#include "tests/Platform/Images/RemoteImageSingletons.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlEngine>
#include <QtQuickTest>

class RemoteImageSetup : public QuickTestSetup
{
    Q_OBJECT

protected:
    void registerServices() override
    {
        QuickTestSetup::registerServices();
        m_files = std::make_unique<RemoteImageFixtures>();
        madeBySetup<RemoteImageFixtures>() = m_files.get();
    }
    void prepareEngine(QQmlEngine *engine) override { RemoteImageProvider::install(engine); }
    void tearDown() override
    {
        madeBySetup<RemoteImageFixtures>() = nullptr;
        m_files.reset();
    }

private:
    std::unique_ptr<RemoteImageFixtures> m_files;
};

QUICK_TEST_MAIN_WITH_SETUP(RemoteImageQuickTest, RemoteImageSetup)

#include "RemoteImageQuickTest.moc"
