#pragma once

#include <QException>
#include <QString>

/// A failure of a service call, carrying a human-readable description.
/// Derives from QException so it crosses QtConcurrent::run unchanged.
class ServiceError : public QException
{
public:
    /// @param domain short name of the failing component ("database", "storage", ...).
    /// @param code component-specific code; 0 when none.
    explicit ServiceError(QString description, QString domain = {}, int code = 0);

    /// The text shown to a user or written to a log.
    [[nodiscard]] QString description() const { return m_description; }
    /// The component that failed.
    [[nodiscard]] QString domain() const { return m_domain; }
    /// The component's own code for the failure.
    [[nodiscard]] int code() const { return m_code; }

    [[nodiscard]] const char *what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    [[nodiscard]] ServiceError *clone() const override { return new ServiceError(*this); }

private:
    QString m_description;
    QString m_domain;
    int m_code = 0;
    QByteArray m_utf8;
};

/// The description of any exception: a ServiceError's own text, otherwise what().
[[nodiscard]] QString describeError(const std::exception &error);
