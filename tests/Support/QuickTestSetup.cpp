#include "tests/Support/QuickTestSetup.h"

#include "BrivelQmlPlugins.h"
#include "Look/FontBook.h"
#include "Look/Look.h"
#include "Look/NavigationBarTheme.h"
#include "Look/TabBarTheme.h"
#include "Platform/Bundle/Bundle.h"
#include "tests/Support/FakeServiceGraph.h"
#include "tests/Support/RecordingBrivelManager.h"
#include "tests/Support/TestFixtures.h"
#include "tests/Support/TestingSingletons.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QStandardPaths>

Q_IMPORT_QML_PLUGIN(Brivel_TestingPlugin)

using namespace Qt::StringLiterals;

namespace {

// The engine asks the singletons' create() with no way to reach the set-up; one runs per process.
QuickTestSetup *runningSetup = nullptr;

} // namespace

TestFixtures *FixturesSingleton::create(QQmlEngine *, QJSEngine *)
{
    return keptByTest(runningSetup ? runningSetup->fixtures() : nullptr);
}

RecordingBrivelManager *RecordingHubSingleton::create(QQmlEngine *, QJSEngine *)
{
    return keptByTest(runningSetup ? runningSetup->hub() : nullptr);
}

AlertQueue *ErrorQueueSingleton::create(QQmlEngine *, QJSEngine *)
{
    return keptByTest(runningSetup ? &runningSetup->errorQueue() : nullptr);
}

QuickTestSetup::QuickTestSetup()
{
    runningSetup = this;
}

QuickTestSetup::~QuickTestSetup()
{
    runningSetup = nullptr;
}

QString QuickTestSetup::flavourName()
{
    return qEnvironmentVariable("BRIVEL_TEST_FLAVOUR") == u"brivel"_s ? u"brivel"_s : u"quovix"_s;
}

Flavour QuickTestSetup::flavour()
{
    return flavourName() == u"brivel"_s ? Flavour::Brivel : Flavour::Quovix;
}

void QuickTestSetup::applicationAvailable()
{
    QStandardPaths::setTestModeEnabled(true);
    const Flavour running = flavour();
    Bundle::setMain(Bundle(bundlePrefix(running) + u".test"_s,
                           {{u"CFBundleName"_s, running == Flavour::Brivel ? u"Brivel"_s : u"Quovix"_s},
                            {u"CFBundleShortVersionString"_s, u"2.3"_s},
                            {u"CFBundleVersion"_s, u"7"_s}}));
    FontBook::registerFaces();
    NavigationBarTheme::applyAppearance();
    TabBarTheme::applyAppearance();
    m_fixtures = std::make_unique<TestFixtures>(flavourName());
    registerServices();
}

void QuickTestSetup::registerServices()
{
    m_services = std::make_unique<FakeServiceGraph>();
    m_hub = std::make_unique<RecordingBrivelManager>(*m_services);
    registerCoreSingletons(m_services->coreSingletons(*m_hub));
    QObject::connect(&m_services->logger, &Logger::alertErrorAssigned, &m_errors, &AlertQueue::showError);
}

void QuickTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    engine->addImportPath(u"qrc:/qt/qml"_s);
    Look::installImageProvider(engine);
    prepareEngine(engine);
}

void QuickTestSetup::prepareEngine(QQmlEngine *) {}

void QuickTestSetup::cleanupTestCase()
{
    tearDown();
    m_hub.reset();
    m_services.reset();
}
