#pragma once

#include <QString>

#include <memory>

/// The cloud app an attestation provider is made for.
struct CloudApp
{
    /// "[DEFAULT]" for the default app.
    QString name;
    /// The bundle identifier of the running app; empty when the bundle has none.
    QString bundleIdentifier;
};

/// Proves to the cloud that calls come from this app on a genuine device.
class AppCheckProvider
{
public:
    virtual ~AppCheckProvider() = default;
    /// A short-lived attestation token.
    [[nodiscard]] virtual QString attestationToken() = 0;
};

/// Makes the provider of an app; installed before the cloud is configured.
class AppCheckProviderFactory
{
public:
    virtual ~AppCheckProviderFactory() = default;
    /// The provider for `app`, or null when none can be made for it.
    [[nodiscard]] virtual std::unique_ptr<AppCheckProvider> createProvider(const CloudApp &app) = 0;
};

/// Device attestation stand-in: a random key per provider, tokens bound to the app's bundle.
class AppAttestProvider : public AppCheckProvider
{
public:
    /// Null when `app` has no bundle identifier (nothing to attest).
    [[nodiscard]] static std::unique_ptr<AppAttestProvider> create(const CloudApp &app);
    [[nodiscard]] QString attestationToken() override;

private:
    AppAttestProvider(QString bundleIdentifier, QByteArray key);
    QString m_bundleIdentifier;
    QByteArray m_key;
};

/// Holds the installed factory and, once the cloud app is configured, its provider.
class AppCheck
{
public:
    /// Replaces the factory; takes effect at the next configure().
    void setProviderFactory(std::unique_ptr<AppCheckProviderFactory> factory);
    /// The cloud app was configured: asks the factory for its provider.
    void configure(const CloudApp &app);
    /// Null before configure(), without a factory, or when the factory made none.
    [[nodiscard]] AppCheckProvider *provider() const { return m_provider.get(); }
    [[nodiscard]] bool hasFactory() const { return m_factory != nullptr; }

private:
    std::unique_ptr<AppCheckProviderFactory> m_factory;
    std::unique_ptr<AppCheckProvider> m_provider;
};
