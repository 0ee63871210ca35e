/*
 * Makes the standard store and each named suite on first request, then returns that same store, so
 * later callers see earlier writes; refused suites yield null.
 */
#include "tests/Support/FakeSettingsStores.h"

SettingsStore &FakeSettingsStores::standard()
{
    if (!m_memoryStandard)
        m_memoryStandard = std::make_unique<SettingsStore>(QString());
    return *m_memoryStandard;
}

SettingsStore *FakeSettingsStores::suite(const QString &name)
{
    if (refuseSuites)
        return nullptr;
    auto &store = m_memorySuites[name];
    if (!store)
        store = std::make_shared<SettingsStore>(QString());
    return store.get();
}
