// The theme details and the album selection over a hub whose feeds, examples and generation
// requests the QML tests drive (the context property `hub`).

#include "tests/Support/QuickTestSetup.h"
#include "tests/Themes/Selection/SelectionHub.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

using namespace Qt::StringLiterals;

class Setup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        m_rig = std::make_unique<SelectionRig>();
        FakeServiceGraph &s = m_rig->services;
        registerCoreSingletons(s.coreSingletons(m_rig->hub));
        QObject::connect(&s.logger, &Logger::alertErrorAssigned, &errorQueue(), &AlertQueue::showError);
    }
    void prepareEngine(QQmlEngine *engine) override
    {
        engine->rootContext()->setContextProperty(u"hub"_s, &m_rig->hub);
    }
    void tearDown() override
    {
        m_rig.reset();
    }

private:
    std::unique_ptr<SelectionRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(SelectionQuickTest, Setup)
