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
        Core &core = make<Core>(m_folder.filePath(u"cloud"_s), m_folder.path());
        make<CloudFixture>(core);
        registerCoreSingletons({.brivelManager = &core.hub,
                                .notificationManager = &core.notificationManager,
                                .analyticsManager = &core.analyticsManager,
                                .linkOpener = &core.linkOpener});
        sendAlertsToErrorQueue(core.logger);
    }

private:
    QTemporaryDir m_folder;
};

QUICK_TEST_MAIN_WITH_SETUP(GenerationEndToEndQuickTest, Setup)
