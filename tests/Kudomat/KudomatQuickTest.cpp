// The rate-the-app flow's Quick tests: the shared set-up plus a host that makes configurations
// with a counted reward (`KudomatFixtures`), and the recording URL opener (module Brivel.KudomatTests).
#include "tests/Kudomat/KudomatSingletons.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlEngine>
#include <QtQuickTest>

class KudomatQuickTestSetup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        QuickTestSetup::registerServices();
        make<KudomatTestHost>();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(KudomatQuickTest, KudomatQuickTestSetup)
