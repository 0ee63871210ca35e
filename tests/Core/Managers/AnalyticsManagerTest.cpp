/*
 * Checks that AnalyticsManager, exposed to a QJSEngine as "analytics", records events called from
 * script, and that logShare sends its type as a parameter. Each row evaluates one call, then
 * compares the single event name and its optional parameter map recorded by RecordingAnalytics.
 */
#include "Core/Managers/AnalyticsManager.h"
#include "tests/Support/RecordingTelemetry.h"

#include <QJSEngine>
#include <QTest>

using namespace Qt::StringLiterals;

/// Screens log their events from QML: by name alone, or with parameters.
class AnalyticsManagerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qmlCalls_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QVariant>("parameters"); // invalid: none
        QTest::newRow("name alone") << u"analytics.logEvent('menu')"_s << u"menu"_s << QVariant();
        // An empty object from script records no parameters, the same as leaving the argument out.
        QTest::newRow("empty map means none") << u"analytics.logEvent('rateUs', {})"_s << u"rateUs"_s << QVariant();
        QTest::newRow("with parameters") << u"analytics.logEvent('share', {type: 'other'})"_s << u"share"_s
                                         << QVariant(QVariantMap{{u"type"_s, u"other"_s}});
    }
    void qmlCalls()
    {
        QFETCH(QString, call);
        QFETCH(QString, event);
        QFETCH(QVariant, parameters);
        RecordingAnalytics analytics;
        AnalyticsManager manager(analytics);
        QJSEngine engine;
        engine.globalObject().setProperty(u"analytics"_s, engine.newQObject(&manager));
        // The manager lives on the stack, so the engine is told not to take ownership of it and
        // delete it during garbage collection.
        QJSEngine::setObjectOwnership(&manager, QJSEngine::CppOwnership);
        const QJSValue result = engine.evaluate(call);
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        QCOMPARE(analytics.events, QStringList{event});
        // One call records exactly one parameter entry, even when that entry is empty.
        QCOMPARE(analytics.eventParameters.size(), 1u);
        if (parameters.isValid())
            QCOMPARE(analytics.eventParameters.front(), std::optional(parameters.toMap()));
        else
            QVERIFY(!analytics.eventParameters.front());
    }

    void shareCarriesItsType()
    {
        RecordingAnalytics analytics;
        AnalyticsManager manager(analytics);
        // The enum value's name, "tiktok", becomes the parameter text.
        manager.logShare(AnalyticsManager::ShareType::tiktok);
        QCOMPARE(analytics.events, QStringList{u"share"_s});
        QCOMPARE(analytics.eventParameters.front(), std::optional(QVariantMap{{u"type"_s, u"tiktok"_s}}));
    }
};

QTEST_GUILESS_MAIN(AnalyticsManagerTest)
#include "AnalyticsManagerTest.moc"
