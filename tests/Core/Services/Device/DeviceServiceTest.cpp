/*
 * Tests the device service and the lifecycle objects that feed it. The service copies the device
 * facts it is given. It publishes a notification each time the lifecycle posts a return to the
 * foreground. The GUI lifecycle turns application state changes into such returns only when the
 * state moves back to active from some other state, and it does not count the launch's first
 * activation.
 */
#include "Core/Services/DeviceService.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

class DeviceServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void keepsTheFactsItWasGiven()
    {
        ApplicationLifecycle lifecycle;
        DeviceInfo info{u"Desktop"_s, u"my-box"_s, u"Debian GNU/Linux"_s, u"12"_s};
        DeviceService service(info, lifecycle);
        // The device is renamed, and more, while the app runs: the service keeps its own copy.
        info = DeviceInfo{u"Laptop"_s, u"renamed"_s, u"Fedora"_s, u"40"_s};
        QCOMPARE(service.deviceModel(), u"Desktop"_s);
        QCOMPARE(service.deviceName(), u"my-box"_s);
        QCOMPARE(service.osName(), u"Debian GNU/Linux"_s);
        QCOMPARE(service.osVersion(), u"12"_s);
        // DeviceInfo::current reads the real system, so only a non-empty OS name is checked.
        DeviceService fromSystem(DeviceInfo::current(), lifecycle);
        QVERIFY(!fromSystem.osName().isEmpty());
    }

    void everyReturnToTheForegroundIsPublished()
    {
        ApplicationLifecycle lifecycle;
        DeviceService service(DeviceInfo{}, lifecycle);
        QVERIFY(!service.willEnterForegroundNotification());
        Reactive::Recorder<std::optional<DeviceService::Notification>> published(
            service.willEnterForegroundNotificationPublisher());
        QSignalSpy assigned(&service, &DeviceService::willEnterForegroundNotificationAssigned);
        lifecycle.postWillEnterForeground();
        lifecycle.postWillEnterForeground();
        // Two posts give two assignment signals but three published values, because the recorder
        // first receives the current value, which is empty.
        QCOMPARE(assigned.size(), 2);
        QCOMPARE(published.values.size(), size_t(3));
        QVERIFY(!published.values.at(0));
        QVERIFY(published.values.at(1) && published.values.at(2));
    }

    void applicationStateChangesToActive()
    {
        GuiApplicationLifecycle lifecycle;
        QSignalSpy returns(&lifecycle, &ApplicationLifecycle::willEnterForeground);
        // The starting state depends on where the test runs. If the app is not yet active, the
        // first activation stands for the launch and must not count as a return.
        const bool activeAtStart = QGuiApplication::applicationState() == Qt::ApplicationActive;
        if (!activeAtStart) {
            lifecycle.onStateChanged(Qt::ApplicationActive); // the launch's activation
            QCOMPARE(returns.size(), 0);
        }
        lifecycle.onStateChanged(Qt::ApplicationInactive);
        lifecycle.onStateChanged(Qt::ApplicationActive);
        lifecycle.onStateChanged(Qt::ApplicationActive); // no change, no return
        lifecycle.onStateChanged(Qt::ApplicationSuspended);
        lifecycle.onStateChanged(Qt::ApplicationActive);
        // Two returns are counted, inactive to active and suspended to active; the repeated active
        // call adds none.
        QCOMPARE(returns.size(), 2);
    }
};

QTEST_MAIN(DeviceServiceTest)
#include "DeviceServiceTest.moc"
