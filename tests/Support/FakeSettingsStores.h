#pragma once

#include "Platform/Settings/SettingsStores.h"

#include <QHash>

#include <memory>

/// Settings kept in memory for tests; suites can be refused to show the fallback.
class FakeSettingsStores : public SettingsStores
{
public:
    FakeSettingsStores() = default;
    [[nodiscard]] SettingsStore &standard() override;
    [[nodiscard]] SettingsStore *suite(const QString &name) override;

    /// While true, no suite can be opened.
    bool refuseSuites = false;

private:
    std::unique_ptr<SettingsStore> m_memoryStandard;
    QHash<QString, std::shared_ptr<SettingsStore>> m_memorySuites;
};
