#pragma once

#include "Core/Flavour/Flavour.h"
#include "Platform/UI/AlertQueue.h"
#include "tests/Support/TestingSingletons.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class Logger;
class QQmlEngine;
class RecordingBrivelManager;
class TestFixtures;
struct FakeServiceGraph;

/// The start of every Quick test, as the flavour named by BRIVEL_TEST_FLAVOUR ("quovix", the
/// default, or "brivel"): test-mode paths, the flavour's bundle, the app's faces and bar looks,
/// every QML module of the app, the image provider, and the singletons of Brivel.Testing
/// (`Fixtures`; `ErrorQueue`, which shows what the logger sends to its alert channel, as the
/// app's scene does; `RecordingHub`, the fake graph's hub). By default the singletons of
/// Brivel.Core (the hub, the three managers and the link opener) come from the fake service
/// graph, with a RecordingBrivelManager as the hub; a test of the whole app overrides
/// registerServices(). A folder's set-up makes its fixtures with make() and sends its logger's
/// alerts to `ErrorQueue` with sendAlertsToErrorQueue(). Use with QUICK_TEST_MAIN_WITH_SETUP.
class QuickTestSetup : public QObject
{
    Q_OBJECT

public:
    QuickTestSetup();
    ~QuickTestSetup() override;

    [[nodiscard]] static QString flavourName();
    [[nodiscard]] static Flavour flavour();

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
    void cleanupTestCase();

protected:
    /// Builds the fake service graph with a RecordingBrivelManager over it as the hub (shown to
    /// `RecordingHub`), makes the graph's objects the singletons of Brivel.Core (BrivelManager,
    /// NotificationManager, AdjustManager, AnalyticsManager and LinkOpener) and sends the graph's
    /// logger's alerts to `ErrorQueue`. A test of the whole app overrides it.
    virtual void registerServices();
    /// What a test adds to each new engine: providers, and the objects its singletons return.
    virtual void prepareEngine(QQmlEngine *engine);
    /// Releases what the test made itself, before the application goes; what make() made goes
    /// right after.
    virtual void tearDown() {}

    /// Makes the set-up's T of `args` in place of the one made before, and shows it to the QML
    /// singleton of type T (BRIVEL_TEST_SINGLETON). It lives until the test case ends, the last
    /// made going first, or until release<T>().
    template<typename T, typename... Args>
    T &make(Args &&...args)
    {
        release<T>();
        auto object = std::make_shared<T>(std::forward<Args>(args)...);
        madeBySetup<T>() = object.get();
        m_made.push_back({&madeBySetup<T>(), std::move(object), [] { madeBySetup<T>() = nullptr; }});
        return *madeBySetup<T>();
    }
    /// Shows `object`, which the set-up keeps itself, to the QML singleton of type T until the
    /// test case ends or release<T>().
    template<typename T>
    void show(T &object)
    {
        release<T>();
        madeBySetup<T>() = &object;
        m_made.push_back({&madeBySetup<T>(), nullptr, [] { madeBySetup<T>() = nullptr; }});
    }
    /// Forgets the T that make() made or show() showed, and destroys the one make() made.
    template<typename T>
    void release()
    {
        releaseMade(&madeBySetup<T>());
    }
    /// What `logger` sends to its alert channel shows in `ErrorQueue`, as the app's scene shows it.
    void sendAlertsToErrorQueue(const Logger &logger);

    /// The fake graph; null when registerServices() was overridden.
    [[nodiscard]] FakeServiceGraph *services() const { return m_services.get(); }

public:
    /// The `ErrorQueue` and `Fixtures` singletons of Brivel.Testing.
    [[nodiscard]] AlertQueue &errorQueue() { return m_errors; }
    [[nodiscard]] TestFixtures *fixtures() const { return m_fixtures.get(); }
    /// The fake graph's hub, the `RecordingHub` singleton; null when registerServices() was overridden.
    [[nodiscard]] RecordingBrivelManager *hub() const { return m_hub.get(); }

private:
    struct Made
    {
        const void *slot;
        std::shared_ptr<void> object;
        std::function<void()> forget;
    };
    void releaseMade(const void *slot);
    void releaseAllMade();

    std::vector<Made> m_made;
    std::unique_ptr<TestFixtures> m_fixtures;
    std::unique_ptr<FakeServiceGraph> m_services;
    std::unique_ptr<RecordingBrivelManager> m_hub;
    AlertQueue m_errors;
};
