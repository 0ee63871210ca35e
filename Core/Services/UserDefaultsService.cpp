/*
 * Binds two published boolean flags to a settings store. The constructor picks the named suite or
 * falls back to the standard store, registers false for both keys, subscribes to the store's
 * change signal, and reads both keys once. Each later change of either key is republished.
 * setUserOnboarded writes to the store only, and the flag follows through that signal.
 */
#include "Core/Services/UserDefaultsService.h"

using namespace Qt::StringLiterals;

QString UserDefaultsService::keyText(Key key)
{
    switch (key) {
    case Key::isUserOnboarded: return u"isUserOnboarded"_s;
    case Key::alreadyAskToRate: return u"alreadyAskToRate"_s;
    }
    return {};
}

UserDefaultsService::UserDefaultsService(SettingsStores &stores, const QString &suiteName, QObject *parent)
    : QObject(parent)
{
    m_defaults = stores.suite(suiteName);
    if (!m_defaults)
        m_defaults = &stores.standard();
    // Registered before the first read, so a key that was never stored reads false.
    m_defaults->registerDefaults({{keyText(Key::isUserOnboarded), false}, {keyText(Key::alreadyAskToRate), false}});
    connect(m_defaults, &SettingsStore::valueChanged, this, &UserDefaultsService::onStoreChanged);
    // The first sync fills both flags and emits each Assigned signal once, even when the value is
    // the initial false.
    onStoreChanged(keyText(Key::isUserOnboarded));
    onStoreChanged(keyText(Key::alreadyAskToRate));
}

void UserDefaultsService::onStoreChanged(const QString &key)
{
    // Changes of any other key in the store are ignored.
    if (key == keyText(Key::isUserOnboarded))
        setIsUserOnboarded(m_defaults->boolValue(key));
    else if (key == keyText(Key::alreadyAskToRate))
        setAlreadyAskToRate(m_defaults->boolValue(key));
}

void UserDefaultsService::setIsUserOnboarded(bool value)
{
    m_isUserOnboarded.send(value);
    Q_EMIT isUserOnboardedAssigned(value);
}

void UserDefaultsService::setAlreadyAskToRate(bool value)
{
    m_alreadyAskToRate.send(value);
    Q_EMIT alreadyAskToRateAssigned(value);
}

void UserDefaultsService::setUserOnboarded(bool onboarded)
{
    m_defaults->setValue(keyText(Key::isUserOnboarded), onboarded);
}
