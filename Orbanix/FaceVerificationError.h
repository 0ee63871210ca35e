#pragma once

#include "Platform/Errors/ServiceError.h"

#include <QString>

/// Why a face crop failed. Its description is the case's localisation key itself
/// ("faceVerification.error.noFace"), never looked up in a table. Two errors are equal when their
/// cases are. Only `ImageNotFound` and `NoFace` are raised; the other cases exist for callers
/// that name them.
class FaceVerificationError : public ServiceError
{
public:
    enum class Case {
        ImageNotFound,
        NoFace,
        MultipleFaces,
        DataConversionFailed
    };

    explicit FaceVerificationError(Case errorCase);

    [[nodiscard]] Case errorCase() const { return m_case; }
    /// The case's localisation key, as description() also gives it.
    [[nodiscard]] static QString errorDescription(Case errorCase);

    void raise() const override { throw *this; }
    [[nodiscard]] FaceVerificationError *clone() const override { return new FaceVerificationError(*this); }

    friend bool operator==(const FaceVerificationError &a, const FaceVerificationError &b) { return a.m_case == b.m_case; }

private:
    Case m_case;
};

[[nodiscard]] size_t qHash(const FaceVerificationError &error, size_t seed = 0) noexcept;
