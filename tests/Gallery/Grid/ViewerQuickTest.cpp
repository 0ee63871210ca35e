// The image grid, the viewer, the share row and the share sheet over the fake service graph, with
// the share services, the engine's images and the sheet's services replaced by recording ones.
#include "Core/Hub/BrivelManager.h"
#include "Platform/UI/RemoteImageProvider.h"
#include "Gallery/ShareSheetViewMV.h"
#include "tests/Gallery/Grid/ViewerSingletons.h"
#include "tests/Support/FakeServiceGraph.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlEngine>
#include <QtQuickTest>

class ViewerSetup : public QuickTestSetup
{
    Q_OBJECT

protected:
    void registerServices() override
    {
        m_graph = std::make_unique<FakeServiceGraph>();
        FakeServiceGraph &s = *m_graph;
        m_images = std::make_unique<ViewerImages>();
        m_sharing = std::make_unique<SharingRecorder>(s.analytics);
        m_hub = std::make_unique<BrivelManager>(BrivelManager::Services{
            .authentication = s.auth,
            .firestore = s.firestore,
            .storage = s.storage,
            .functions = s.functions,
            .userDefaults = s.defaults,
            .remoteConfig = s.remoteConfig,
            .device = s.device,
            .tikTok = m_sharing->tikTok,
            .snap = m_sharing->snap,
            .instagram = m_sharing->instagram,
            .logger = s.logger,
        });
        registerCoreSingletons(s.coreSingletons(*m_hub));
        madeBySetup<ViewerImages>() = m_images.get();
        madeBySetup<SharingRecorder>() = m_sharing.get();
        QObject::connect(&s.logger, &Logger::alertErrorAssigned, &errorQueue(), &AlertQueue::showError);
    }

    void prepareEngine(QQmlEngine *engine) override
    {
        RemoteImageProvider::install(engine, m_images->pipeline());
        ShareSheetViewMV::setServices(engine, m_sharing->sheetServices());
    }

    void tearDown() override
    {
        madeBySetup<ViewerImages>() = nullptr;
        madeBySetup<SharingRecorder>() = nullptr;
        m_hub.reset();
        m_sharing.reset();
        m_images.reset();
        m_graph.reset();
    }

private:
    std::unique_ptr<FakeServiceGraph> m_graph;
    std::unique_ptr<ViewerImages> m_images;
    std::unique_ptr<SharingRecorder> m_sharing;
    std::unique_ptr<BrivelManager> m_hub;
};

QUICK_TEST_MAIN_WITH_SETUP(ViewerQuickTest, ViewerSetup)

#include "ViewerQuickTest.moc"
