// The screens over the app's core on a real local cloud, its back end's delays short: a trained
// album and a theme are made through the hub, and the generation is requested through it.
#include "tests/Themes/GenerationEndToEnd/GenerationEndToEndSingletons.h"
#include "Core/Qml/CoreSingletons.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

using namespace Qt::StringLiterals;

class Setup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        m_core = std::make_unique<Core>(m_folder.filePath(u"cloud"_s), m_folder.path());
        m_fixture = std::make_unique<CloudFixture>(*m_core);
        registerCoreSingletons({.brivelManager = &m_core->hub,
                                .notificationManager = &m_core->notificationManager,
                                .analyticsManager = &m_core->analyticsManager,
                                .linkOpener = &m_core->linkOpener});
        QObject::connect(&m_core->logger, &Logger::alertErrorAssigned, &errorQueue(), &AlertQueue::showError);
    }
    void prepareEngine(QQmlEngine *) override { madeBySetup<CloudFixture>() = m_fixture.get(); }
    void tearDown() override
    {
        madeBySetup<CloudFixture>() = nullptr;
        m_fixture.reset();
        m_core.reset();
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Core> m_core;
    std::unique_ptr<CloudFixture> m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(GenerationEndToEndQuickTest, Setup)
