// The Albums tab over the real local cloud, services and hub, with the notification manager, the
// push delivery of this install and short back-end delays.
#include "tests/Results/Albums/EndToEnd/AlbumsEndToEndSingletons.h"
#include "Core/Qml/CoreSingletons.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        EndToEndGraph &graph = make<EndToEndGraph>();
        registerCoreSingletons({&graph.core.hub, &graph.notificationManager, &graph.adjustManager,
                                &graph.analyticsManager, &graph.linkOpener});
        sendAlertsToErrorQueue(graph.core.logger);
        // As the scene does: every push token goes to the hub, which records it for the user.
        QObject::connect(&graph.notificationManager, &NotificationManager::fcmTokenAssigned, &graph.core.hub,
                         [&graph] {
                             if (graph.notificationManager.fcmToken())
                                 graph.core.hub.addUserPushToken(*graph.notificationManager.fcmToken());
                         });
        graph.messaging.setApnsToken(QByteArrayLiteral("device-token"));
        graph.core.hub.prepareUser();
        make<EndToEndFixtures>(graph);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(AlbumsEndToEndTest, Setup)
