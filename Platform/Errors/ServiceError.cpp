/*
 * Keeps the description's UTF-8 so what() returns a pointer that lives as long as the error.
 */
#include "Platform/Errors/ServiceError.h"

ServiceError::ServiceError(QString description, QString domain, int code)
    : m_description(std::move(description))
    , m_domain(std::move(domain))
    , m_code(code)
    , m_utf8(m_description.toUtf8())
{
}

QString describeError(const std::exception &error)
{
    // Prefers a ServiceError's description to decoding what().
    if (const auto *service = dynamic_cast<const ServiceError *>(&error))
        return service->description();
    return QString::fromUtf8(error.what());
}
