// The theme details and the album selection over a hub whose feeds, examples and generation
// requests the QML tests drive (the `SelectionHub` singleton of Brivel.SelectionTests).

#include "tests/Support/QuickTestSetup.h"
#include "tests/Themes/Selection/SelectionSingletons.h"

#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        m_rig = std::make_unique<SelectionRig>();
        FakeServiceGraph &s = m_rig->services;
        registerCoreSingletons(s.coreSingletons(m_rig->hub));
        QObject::connect(&s.logger, &Logger::alertErrorAssigned, &errorQueue(), &AlertQueue::showError);
        madeBySetup<SelectionHub>() = &m_rig->hub;
    }
    void tearDown() override
    {
        madeBySetup<SelectionHub>() = nullptr;
        m_rig.reset();
    }

private:
    std::unique_ptr<SelectionRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(SelectionQuickTest, Setup)
