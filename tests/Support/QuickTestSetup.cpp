/*
 * QtQuickTest calls applicationAvailable() before any engine exists, qmlEngineAvailable() for each
 * engine and cleanupTestCase() at the end. The set-up points the testing singletons at its objects
 * through the madeBySetup<T>() slots, builds the fake graph and its recording hub, and tears them
 * down in reverse: test-made objects first, then the hub, then the graph the hub was built over.
 */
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

#include <QJSEngine>
#include <QQmlEngine>
#include <QStandardPaths>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(Brivel_TestingPlugin)

using namespace Qt::StringLiterals;

QuickTestSetup::QuickTestSetup()
{
    // The error queue is a member, so its slot is filled from the start, before any engine asks
    // for it.
    madeBySetup<AlertQueue>() = &m_errors;
}

QuickTestSetup::~QuickTestSetup()
{
    // Runs before the slots below are cleared; each entry's forget callback clears its own slot as
    // it goes.
    releaseAllMade();
    madeBySetup<TestFixtures>() = nullptr;
    madeBySetup<AlertQueue>() = nullptr;
}

QString QuickTestSetup::flavourName()
{
    // Any value other than exactly "brivel", unset included, gives quovix.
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
    // Made after the main bundle is set, and its slot filled before registerServices() so an
    // override can already reach the fixtures.
    m_fixtures = std::make_unique<TestFixtures>(flavourName());
    madeBySetup<TestFixtures>() = m_fixtures.get();
    registerServices();
}

void QuickTestSetup::registerServices()
{
    m_services = std::make_unique<FakeServiceGraph>();
    m_hub = std::make_unique<RecordingBrivelManager>(*m_services);
    madeBySetup<RecordingBrivelManager>() = m_hub.get();
    registerCoreSingletons(m_services->coreSingletons(*m_hub));
    sendAlertsToErrorQueue(m_services->logger);
}

void QuickTestSetup::sendAlertsToErrorQueue(const Logger &logger)
{
    QObject::connect(&logger, &Logger::alertErrorAssigned, &m_errors, &AlertQueue::showError);
}

void QuickTestSetup::releaseMade(const void *slot)
{
    // Each T has one slot, and make() and show() release the old entry first, so at most one entry
    // matches; no match does nothing.
    const auto made = std::find_if(m_made.begin(), m_made.end(), [slot](const Made &m) { return m.slot == slot; });
    if (made == m_made.end())
        return;
    // The slot is cleared before destruction, so nothing reaching the singleton meanwhile sees the
    // dying object.
    made->forget();
    // Moved out first: the object's destructor may reach the set-up.
    std::shared_ptr<void> object = std::move(made->object);
    m_made.erase(made);
    object.reset();
}

void QuickTestSetup::releaseAllMade()
{
    // Always the last entry, so objects go in reverse order of making.
    while (!m_made.empty())
        releaseMade(m_made.back().slot);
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
    // The test's own objects go first, while everything made by make() and the graph still exist.
    tearDown();
    releaseAllMade();
    madeBySetup<RecordingBrivelManager>() = nullptr;
    // The hub goes before the graph, since it holds references to the graph's services.
    m_hub.reset();
    m_services.reset();
}
