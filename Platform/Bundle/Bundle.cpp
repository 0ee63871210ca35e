/*
 * Loads the app's information dictionary from a JSON resource and keeps one process-wide main
 * bundle behind a mutex. It also memoises named values in a per-bundle cache guarded by its own
 * mutex.
 */
#include "Platform/Bundle/Bundle.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <map>

using namespace Qt::StringLiterals;

struct Bundle::Cache
{
    QMutex mutex;
    std::map<QString, QVariant> values;
};

namespace {
QMutex mainMutex;
std::optional<Bundle> mainBundle;
} // namespace

Bundle::Bundle(std::optional<QString> identifier, QVariantMap info)
    : m_identifier(std::move(identifier))
    , m_info(std::move(info))
    , m_cache(std::make_shared<Cache>())
{
}

Bundle Bundle::fromInfoFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Bundle bundle;
        // The default constructor gives an empty map; resetting it makes info() absent, so callers
        // can tell a missing file from an empty dictionary.
        bundle.m_info.reset();
        return bundle;
    }
    const auto document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        Bundle bundle;
        bundle.m_info.reset();
        return bundle;
    }
    const QVariantMap info = document.object().toVariantMap();
    const QVariant id = info.value(u"CFBundleIdentifier"_s);
    std::optional<QString> identifier;
    // A non-text identifier, such as a number, leaves the identifier absent instead of being
    // converted.
    if (id.typeId() == QMetaType::QString)
        identifier = id.toString();
    return Bundle(identifier, info);
}

Bundle Bundle::main()
{
    QMutexLocker lock(&mainMutex);
    if (!mainBundle)
        mainBundle = fromInfoFile(u":/Info.json"_s);
    // Returned by copy, so a later setMain() does not change bundles that were already handed out.
    return *mainBundle;
}

void Bundle::setMain(Bundle bundle)
{
    QMutexLocker lock(&mainMutex);
    mainBundle = std::move(bundle);
}

QString Bundle::infoString(const QString &key) const
{
    if (!m_info)
        return {};
    const auto it = m_info->constFind(key);
    if (it == m_info->cend() || it->typeId() != QMetaType::QString)
        return {};
    return it->toString();
}

QVariant Bundle::computedOnce(const QString &name, const std::function<QVariant()> &make) const
{
    QMutexLocker lock(&m_cache->mutex);
    auto it = m_cache->values.find(name);
    if (it == m_cache->values.end())
        it = m_cache->values.emplace(name, make()).first;
    return it->second;
}
