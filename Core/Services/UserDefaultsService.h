#pragma once

#include "Platform/Reactive/Publisher.h"
#include "Platform/Settings/SettingsStores.h"

#include <QObject>

/// The two flags kept in the app group's settings suite: onboarding done and already asked to
/// rate. Each published flag mirrors its stored setting and follows every change of it.
class UserDefaultsService : public QObject
{
    Q_OBJECT
    /// The stored "isUserOnboarded" (false when nothing is stored).
    Q_PROPERTY(bool isUserOnboarded READ isUserOnboarded NOTIFY isUserOnboardedAssigned)

public:
    /// The keys of the suite.
    enum class Key {
        isUserOnboarded,
        alreadyAskToRate
    };
    [[nodiscard]] static QString keyText(Key key);

    /// The app group's suite; the same name in both flavours.
    static constexpr char16_t appGroupSuiteName[] = u"group.orbanix.shared";

    /// Opens the suite `suiteName` from `stores`, or the standard store when it cannot be opened,
    /// registers false for both keys and binds the flags to the store. `stores` must outlive it.
    explicit UserDefaultsService(SettingsStores &stores, const QString &suiteName = QString::fromUtf16(appGroupSuiteName),
                                 QObject *parent = nullptr);

    /// The store the flags live in.
    [[nodiscard]] SettingsStore &defaults() const { return *m_defaults; }

    [[nodiscard]] bool isUserOnboarded() const { return m_isUserOnboarded.value(); }
    /// Assigns the published flag only; the stored setting is left as it is.
    void setIsUserOnboarded(bool value);
    [[nodiscard]] Reactive::Publisher<bool> isUserOnboardedPublisher() const { return m_isUserOnboarded.publisher(); }

    /// The stored "alreadyAskToRate" (false when nothing is stored).
    [[nodiscard]] bool alreadyAskToRate() const { return m_alreadyAskToRate.value(); }
    /// Assigns the published flag only; the stored setting is left as it is.
    void setAlreadyAskToRate(bool value);
    [[nodiscard]] Reactive::Publisher<bool> alreadyAskToRatePublisher() const { return m_alreadyAskToRate.publisher(); }

    /// Stores the flag under "isUserOnboarded"; the published flag follows.
    Q_INVOKABLE virtual void setUserOnboarded(bool onboarded);

Q_SIGNALS:
    /// Every assignment of the flag, equal values included.
    void isUserOnboardedAssigned(bool value);
    void alreadyAskToRateAssigned(bool value);

private:
    void onStoreChanged(const QString &key);

    SettingsStore *m_defaults;
    Reactive::CurrentValueSubject<bool> m_isUserOnboarded{false};
    Reactive::CurrentValueSubject<bool> m_alreadyAskToRate{false};
};
