/*
 * Picks one of two app names from the bundle's prefix and loads that name's defaults file into the
 * remote config client. It then starts a single fetch-and-activate coroutine without awaiting it.
 * Every read goes straight to the client, so a key answers its default until activation replaces
 * it. The fetch's end, whatever the outcome, is announced once through fetchEnded.
 */
#include "Core/Services/RemoteConfigService.h"

#include "Platform/Console/PlainOutput.h"

#include "Core/Flavour/Flavour.h"
#include "Platform/Errors/ServiceError.h"

#include <QPointer>

using namespace Qt::StringLiterals;

RemoteConfigService::RemoteConfigService(Cloud::RemoteConfigClient &remoteConfig, const Bundle &bundle, QObject *parent)
    : QObject(parent)
    , m_remoteConfig(remoteConfig)
    , m_appName(bundleHasPrefix(bundle, Flavour::Brivel) ? u"Brivel"_s : u"Quovix"_s)
{
    // Set before the fetch starts, so reads made before activation answer the file's values; an
    // app name "X" loads "X-RemoteConfigDefaults".
    m_remoteConfig.setDefaultsFromFile(defaultsFileName(m_appName));
    fetchAndActivate();
}

QString RemoteConfigService::defaultsFileName(const QString &appName)
{
    return appName + u"-RemoteConfigDefaults"_s;
}

QString RemoteConfigService::keyName(Key key)
{
    switch (key) {
    case Key::ModelFlavor: return u"model_flavor"_s;
    case Key::RequestTrainingPerWeek: return u"request_training_per_week"_s;
    case Key::RequestGenerationPerWeek: return u"request_generation_per_week"_s;
    case Key::AlbumMinimumImages: return u"album_minimum_images"_s;
    case Key::VersionNumberInReview: return u"version_number_in_review"_s;
    }
    // Reached only for a value outside the enumeration, which gives an empty name.
    return {};
}

std::optional<QString> RemoteConfigService::text(const QString &key) const
{
    return m_remoteConfig.configValue(key).stringValue();
}

qint64 RemoteConfigService::integer(const QString &key) const
{
    return m_remoteConfig.configValue(key).integerValue();
}

QCoro::Task<> RemoteConfigService::fetchAndActivate()
{
    // Lets the coroutine see whether the service was destroyed while it was suspended; the signal
    // is then skipped.
    QPointer self(this);
    // A local reference, so the awaited calls do not go through `this` after a suspension.
    Cloud::RemoteConfigClient &client = m_remoteConfig;
    try {
        const auto status = co_await client.fetch();
        // Only a successful fetch is activated; any other status leaves the current values in
        // force.
        if (status == Cloud::RemoteConfigFetchStatus::Success)
            co_await client.activate();
    } catch (const std::exception &error) {
        // A thrown failure is only printed; the signal below still fires, so listeners are told in
        // every case.
        printLine(describeError(error));
    }
    if (self)
        Q_EMIT self->fetchEnded();
}
