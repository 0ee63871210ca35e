#pragma once

#include "Core/Flavour/Flavour.h"
#include "Platform/UI/AlertQueue.h"

#include <QObject>

#include <memory>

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
/// registerServices(). Use with QUICK_TEST_MAIN_WITH_SETUP.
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
    /// Registers BrivelManager, NotificationManager, AdjustManager and AnalyticsManager.
    virtual void registerServices();
    /// What a test adds to each new engine: providers, and the objects its singletons return.
    virtual void prepareEngine(QQmlEngine *engine);
    /// Releases what the test made, before the application goes.
    virtual void tearDown() {}

    /// The fake graph; null when registerServices() was overridden.
    [[nodiscard]] FakeServiceGraph *services() const { return m_services.get(); }

public:
    /// The `ErrorQueue` and `Fixtures` singletons of Brivel.Testing.
    [[nodiscard]] AlertQueue &errorQueue() { return m_errors; }
    [[nodiscard]] TestFixtures *fixtures() const { return m_fixtures.get(); }
    /// The fake graph's hub, the `RecordingHub` singleton; null when registerServices() was overridden.
    [[nodiscard]] RecordingBrivelManager *hub() const { return m_hub.get(); }

private:
    std::unique_ptr<TestFixtures> m_fixtures;
    std::unique_ptr<FakeServiceGraph> m_services;
    std::unique_ptr<RecordingBrivelManager> m_hub;
    AlertQueue m_errors;
};
