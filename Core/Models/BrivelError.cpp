/*
 * Builds the app's errors on ServiceError with the domain "BrivelError" and the case's position in
 * Case as the service code. The share kit's own number is kept apart in errCode, which is 0 for
 * the server cases.
 */
#include "Core/Models/BrivelError.h"

using namespace Qt::StringLiterals;

// For example cloudFunctionFailed gives service code 2 and errCode 0, while tikTok gives service
// code 0 and the kit's code.
BrivelError::BrivelError(Case errorCase, QString description, int errCode)
    : ServiceError(std::move(description), u"BrivelError"_s, int(errorCase))
    , m_case(errorCase)
    , m_errCode(errCode)
{
}

BrivelError BrivelError::tikTok(int errCode, QString errString)
{
    return BrivelError(Case::tikTok, std::move(errString), errCode);
}

BrivelError BrivelError::unavailableCloudFunction()
{
    return BrivelError(Case::unavailableCloudFunction,
                       u"Brivel server is currently not available, please try again in a few minutes or contact support."_s,
                       0);
}

BrivelError BrivelError::cloudFunctionFailed()
{
    return BrivelError(Case::cloudFunctionFailed,
                       u"Brivel server could not perform that operation, please try again in a few minutes or contact support."_s,
                       0);
}
