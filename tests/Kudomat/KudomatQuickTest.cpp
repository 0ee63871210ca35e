// The rate-the-app flow's Quick tests: the shared set-up plus a host that makes configurations
// with a counted reward, and a recording URL opener (module Brivel.KudomatTests).
#include "tests/Kudomat/KudomatSingletons.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlEngine>
#include <QtQuickTest>

class KudomatQuickTestSetup : public QuickTestSetup
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        QuickTestSetup::applicationAvailable();
        madeBySetup<KudomatTestHost>() = &m_host;
    }

private:
    KudomatTestHost m_host;
};

QUICK_TEST_MAIN_WITH_SETUP(KudomatQuickTest, KudomatQuickTestSetup)
#include "KudomatQuickTest.moc"
