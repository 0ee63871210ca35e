// The image grid, the viewer, the share row and the share sheet over the fake service graph, with
// the share services, the engine's images and the sheet's services replaced by recording ones.
#include "Core/Hub/BrivelManager.h"
#include "Platform/UI/RemoteImageProvider.h"
#include "Platform/UI/ShareSheetMV.h"
#include "tests/Gallery/Grid/ViewerSingletons.h"
#include "tests/Support/FakeServiceGraph.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlEngine>
#include <QtQuickTest>

class ViewerSetup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        FakeServiceGraph &s = make<FakeServiceGraph>();
        SharingRecorder &sharing = *make<ViewerFixtures>(s.analytics).sharing();
        BrivelManager &hub = make<BrivelManager>(BrivelManager::Services{
            .authentication = s.auth,
            .firestore = s.firestore,
            .storage = s.storage,
            .functions = s.functions,
            .userDefaults = s.defaults,
            .remoteConfig = s.remoteConfig,
            .device = s.device,
            .tikTok = sharing.tikTok,
            .snap = sharing.snap,
            .instagram = sharing.instagram,
            .logger = s.logger,
        });
        registerCoreSingletons(s.coreSingletons(hub));
        sendAlertsToErrorQueue(s.logger);
    }

    void prepareEngine(QQmlEngine *engine) override
    {
        ViewerFixtures *fixtures = madeBySetup<ViewerFixtures>();
        RemoteImageProvider::install(engine, fixtures->images()->pipeline());
        ShareSheetMV::setServices(engine, fixtures->sharing()->sheetServices());
    }
};

QUICK_TEST_MAIN_WITH_SETUP(ViewerQuickTest, ViewerSetup)
