#pragma once

#include "Platform/Errors/ServiceError.h"

/// The app's own error. Its description is the text the user reads in the error alert.
class BrivelError : public ServiceError
{
public:
    enum class Case {
        tikTok,
        unavailableCloudFunction,
        cloudFunctionFailed
    };

    /// The TikTok share kit failed; the description is the kit's message alone.
    [[nodiscard]] static BrivelError tikTok(int errCode, QString errString);
    /// The server is not available (raised by no operation).
    [[nodiscard]] static BrivelError unavailableCloudFunction();
    /// A cloud function answered without success.
    [[nodiscard]] static BrivelError cloudFunctionFailed();

    [[nodiscard]] Case errorCase() const { return m_case; }
    /// The share kit's code; 0 for the other cases.
    [[nodiscard]] int errCode() const { return m_errCode; }

    void raise() const override { throw *this; }
    [[nodiscard]] BrivelError *clone() const override { return new BrivelError(*this); }

private:
    BrivelError(Case errorCase, QString description, int errCode);
    Case m_case;
    int m_errCode = 0;
};
