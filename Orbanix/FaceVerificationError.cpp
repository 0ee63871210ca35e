/*
 * Builds the face-crop error: its description is the case's localisation key, its domain is
 * "faceVerification" and its code is the case's enum value, which the hash also uses.
 */
#include "Orbanix/FaceVerificationError.h"

#include <QHashFunctions>

using namespace Qt::StringLiterals;

FaceVerificationError::FaceVerificationError(Case errorCase)
    : ServiceError(errorDescription(errorCase), u"faceVerification"_s, int(errorCase))
    , m_case(errorCase)
{
}

QString FaceVerificationError::errorDescription(Case errorCase)
{
    switch (errorCase) {
    case Case::ImageNotFound: return u"faceVerification.error.imageNotFound"_s;
    case Case::NoFace: return u"faceVerification.error.noFace"_s;
    case Case::MultipleFaces: return u"faceVerification.error.multipleFaces"_s;
    case Case::DataConversionFailed: return u"faceVerification.error.dataConversionFailed"_s;
    }
    // Reached only when a value outside the four cases is cast in, which gives an empty
    // description.
    return {};
}

size_t qHash(const FaceVerificationError &error, size_t seed) noexcept
{
    return qHash(int(error.errorCase()), seed);
}
