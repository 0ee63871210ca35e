/*
 * Checks UserDefaultsService over file-backed settings stores in a temporary folder and over fake
 * in-memory ones. Flags persist in the app-group suite across a relaunch, and every assignment is
 * signalled and published, even an unchanged one. Writes to the suite from elsewhere reach the
 * service, and a refused suite makes the service fall back to the standard store. The last test
 * checks SettingsStores itself: one object per suite name, refusal of names that climb out of the
 * folder, and typed values and registered defaults surviving a reopen.
 */
#include "Core/Services/UserDefaultsService.h"
#include "tests/Support/FakeSettingsStores.h"

#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class UserDefaultsServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void onboardingFlagPersistsAcrossARestartAndIsAnnounced()
    {
        // The inner block destroys the first stores and service, so the second pair sees only what
        // reached the folder.
        QTemporaryDir dir;
        {
            SettingsStores stores(dir.path());
            UserDefaultsService service(stores);
            QVERIFY(!service.isUserOnboarded());
            QVERIFY(!service.alreadyAskToRate());
            QSignalSpy assigned(&service, &UserDefaultsService::isUserOnboardedAssigned);
            // The recorder receives the current value on subscribing, which is why the published
            // list starts with false.
            Reactive::Recorder<bool> published(service.isUserOnboardedPublisher());
            service.setUserOnboarded(true);
            QVERIFY(service.isUserOnboarded());
            QCOMPARE(assigned.size(), 1);
            service.setUserOnboarded(true); // equal values are announced too
            QCOMPARE(assigned.size(), 2);
            // The list holds false from the subscription, then one true for each of the two
            // setUserOnboarded calls.
            QCOMPARE(published.values, (std::vector<bool>{false, true, true}));
            // Registered defaults never reach the file.
            QVERIFY(!service.defaults().contains(u"alreadyAskToRate"_s));
        }
        // Fresh stores over the same folder act as a relaunch of the app.
        SettingsStores stores(dir.path());
        UserDefaultsService relaunched(stores);
        QVERIFY(relaunched.isUserOnboarded());
        QVERIFY(!relaunched.alreadyAskToRate());
        QVERIFY(QFile::exists(dir.filePath(u"suites/group.orbanix.shared.ini"_s)));
        // The flag is written to the suite's ini file and never to the standard store.
        QVERIFY(!stores.standard().contains(u"isUserOnboarded"_s));
    }

    void flagsFollowWritesFromOtherHoldersOfTheStore()
    {
        FakeSettingsStores stores;
        UserDefaultsService service(stores);
        QSignalSpy assigned(&service, &UserDefaultsService::alreadyAskToRateAssigned);
        // A write through the same suite object the service uses is signalled once, as if another
        // part of the app had changed it.
        stores.suite(QString::fromUtf16(UserDefaultsService::appGroupSuiteName))->setValue(u"alreadyAskToRate"_s, true);
        QCOMPARE(assigned.size(), 1);
        QVERIFY(service.alreadyAskToRate());
        // Assigning the published flag leaves the stored setting alone.
        service.setIsUserOnboarded(true);
        QVERIFY(!service.defaults().contains(u"isUserOnboarded"_s));
    }

    void unopenableSuiteFallsBackToTheStandardStore()
    {
        FakeSettingsStores stores;
        // With refuseSuites set, every suite request fails, so the service must use the standard
        // store; the address comparison below proves it.
        stores.refuseSuites = true;
        UserDefaultsService service(stores);
        QCOMPARE(&service.defaults(), &stores.standard());
        service.setUserOnboarded(true);
        QVERIFY(stores.standard().boolValue(u"isUserOnboarded"_s));
        QVERIFY(service.isUserOnboarded());
    }

    void oneStoreObjectPerSuiteAndTypedValuesSurviveTheFile()
    {
        QTemporaryDir dir;
        {
            SettingsStores stores(dir.path());
            // Two requests for one name return the same pointer, and a name containing ".." gives
            // null.
            QCOMPARE(stores.suite(u"s"_s), stores.suite(u"s"_s));
            QVERIFY(!stores.suite(u"../escape"_s));
            stores.standard().setValue(u"selectedTab"_s, 2);
            // A default registered after a value is stored does not override it.
            stores.standard().registerDefaults({{u"selectedTab"_s, 0}});
            QCOMPARE(stores.standard().integerValue(u"selectedTab"_s), 2);
        }
        SettingsStores stores(dir.path());
        QCOMPARE(stores.standard().integerValue(u"selectedTab"_s), 2);
        stores.standard().remove(u"selectedTab"_s);
        stores.standard().registerDefaults({{u"selectedTab"_s, 0}});
        // Once the stored value is removed, the newly registered default of 0 shows through.
        QCOMPARE(stores.standard().integerValue(u"selectedTab"_s), 0);
    }
};

QTEST_GUILESS_MAIN(UserDefaultsServiceTest)
#include "UserDefaultsServiceTest.moc"
