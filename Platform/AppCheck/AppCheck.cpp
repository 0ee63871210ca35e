/*
 * Creates attestation providers and holds the provider chosen at configuration. Each provider
 * keeps a random 32-byte key from the system generator and signs a claim of the bundle identifier
 * and the current second with HMAC-SHA256.
 */
#include "Platform/AppCheck/AppCheck.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

std::unique_ptr<AppAttestProvider> AppAttestProvider::create(const CloudApp &app)
{
    if (app.bundleIdentifier.isEmpty())
        return nullptr;
    QByteArray key(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(key.begin(), key.end());
    return std::unique_ptr<AppAttestProvider>(new AppAttestProvider(app.bundleIdentifier, std::move(key)));
}

AppAttestProvider::AppAttestProvider(QString bundleIdentifier, QByteArray key)
    : m_bundleIdentifier(std::move(bundleIdentifier))
    , m_key(std::move(key))
{
}

QString AppAttestProvider::attestationToken()
{
    // For bundle "com.example.app" at second N, the claim is "com.example.app.N"; the token is the
    // claim in base64url, a dot, then the MAC in base64url, both without padding.
    const QByteArray claim = m_bundleIdentifier.toUtf8() + '.' + QByteArray::number(QDateTime::currentSecsSinceEpoch());
    const QByteArray mac = QMessageAuthenticationCode::hash(claim, m_key, QCryptographicHash::Sha256);
    return QString::fromLatin1(claim.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) + '.'
                               + mac.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

void AppCheck::setProviderFactory(std::unique_ptr<AppCheckProviderFactory> factory)
{
    m_factory = std::move(factory);
}

void AppCheck::configure(const CloudApp &app)
{
    // Each call replaces and destroys the previous provider; without a factory it leaves none.
    m_provider = m_factory ? m_factory->createProvider(app) : nullptr;
}
