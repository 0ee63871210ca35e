#include "Platform/Vision/FeaturePrint.h"

#include "Platform/Errors/ServiceError.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

FeaturePrint::FeaturePrint(QString kind, std::vector<float> values, QByteArray pixelDigest)
    : m_kind(std::move(kind))
    , m_values(std::move(values))
    , m_pixelDigest(std::move(pixelDigest))
{
}

float FeaturePrint::distance(const FeaturePrint &other) const
{
    if (m_values.empty() || other.m_values.empty())
        throw ServiceError(u"The feature print is empty."_s, u"vision"_s, 1);
    if (m_kind != other.m_kind)
        throw ServiceError(u"Feature prints of kinds \"%1\" and \"%2\" cannot be compared."_s.arg(m_kind, other.m_kind),
                           u"vision"_s, 2);
    if (m_values.size() != other.m_values.size())
        throw ServiceError(u"Feature prints of lengths %1 and %2 cannot be compared."_s.arg(m_values.size()).arg(other.m_values.size()),
                           u"vision"_s, 3);

    // Summed in index order in double: (a-b)^2 == (b-a)^2, so the result does not depend on the
    // side, and no intermediate can overflow for finite floats.
    double sum = 0;
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const double d = double(m_values[i]) - double(other.m_values[i]);
        sum += d * d;
    }
    double rms = std::sqrt(sum / double(m_values.size()));
    if (!std::isfinite(rms))
        rms = std::numeric_limits<float>::max(); // a print holding NaN or infinity: "very different"
    auto result = float(rms);
    // 0 only for identical vectors from identical pixels. Different pixels that the vector (or
    // float rounding) cannot tell apart get the smallest positive normal float, not a denormal,
    // so that flush-to-zero arithmetic never reads it as 0.
    if (result == 0 && (sum > 0 || m_pixelDigest != other.m_pixelDigest))
        result = std::numeric_limits<float>::min();
    return result;
}
