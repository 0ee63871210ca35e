#include "Core/Qml/CoreSingletons.h"

#include "Core/Qml/CoreQmlTypes.h"

#include <QJSEngine>

namespace {

// QML asks each singleton's create() with no way to pass the app's objects in, so the source
// lives here; it is read once per engine and singleton.
std::function<CoreSingletons()> &singletonSource()
{
    static std::function<CoreSingletons()> source;
    return source;
}

template<typename T>
T *provide(T *CoreSingletons::*member)
{
    const auto &source = singletonSource();
    T *object = source ? source().*member : nullptr;
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

} // namespace

void registerCoreSingletons(const CoreSingletons &objects)
{
    registerCoreSingletons([objects] { return objects; });
}

void registerCoreSingletons(std::function<CoreSingletons()> source)
{
    singletonSource() = std::move(source);
}

BrivelManager *BrivelManagerSingleton::create(QQmlEngine *, QJSEngine *)
{
    return provide(&CoreSingletons::brivelManager);
}

NotificationManager *NotificationManagerSingleton::create(QQmlEngine *, QJSEngine *)
{
    return provide(&CoreSingletons::notificationManager);
}

AdjustManager *AdjustManagerSingleton::create(QQmlEngine *, QJSEngine *)
{
    return provide(&CoreSingletons::adjustManager);
}

AnalyticsManager *AnalyticsManagerSingleton::create(QQmlEngine *, QJSEngine *)
{
    return provide(&CoreSingletons::analyticsManager);
}

LinkOpener *LinkOpenerSingleton::create(QQmlEngine *, QJSEngine *)
{
    return provide(&CoreSingletons::linkOpener);
}
