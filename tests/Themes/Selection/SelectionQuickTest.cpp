// The theme details and the album selection over a hub whose feeds, examples and generation
// requests the QML tests drive (the `SelectionFixtures` singleton of Brivel.SelectionTests).

#include "tests/Support/QuickTestSetup.h"
#include "tests/Themes/Selection/SelectionSingletons.h"

#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        SelectionRig &rig = make<SelectionRig>();
        FakeServiceGraph &s = rig.services;
        registerCoreSingletons(s.coreSingletons(rig.hub));
        sendAlertsToErrorQueue(s.logger);
        show(rig.hub);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(SelectionQuickTest, Setup)
