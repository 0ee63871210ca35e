/*
 * Reads one configuration value's bytes as text, number, integer or boolean. stringValue() decodes
 * UTF-8 and every other reading starts from it, so bytes that are not valid UTF-8 read as no text,
 * 0 and false.
 */
#include "Platform/Cloud/RemoteConfig/RemoteConfigValue.h"

#include <QLocale>
#include <QStringDecoder>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace Cloud {

qint64 saturatingInteger(double value)
{
    // NaN compares false against both limits, so it is caught first. -2^63 itself fits and only
    // values below it saturate: 1e19 gives the maximum, and -3.7 truncates to -3.
    if (std::isnan(value))
        return 0;
    // 2^63 is exact as a double; anything at or past it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(value));
}

std::optional<QString> RemoteConfigValue::stringValue() const
{
    // A stateless decoder keeps no partial character between calls, so each call judges m_data
    // alone.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(m_data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

double RemoteConfigValue::numberValue() const
{
    const auto text = stringValue();
    if (!text)
        return 0;
    bool ok = false;
    // The C locale reads "3.9" the same on every system; "3,9" or "12abc" fails and gives 0.
    const double number = QLocale::c().toDouble(text->trimmed(), &ok);
    return ok ? number : 0;
}

bool RemoteConfigValue::boolValue() const
{
    const QString text = stringValue().value_or(QString()).trimmed().toLower();
    static const QStringList truthy = {u"1"_s, u"true"_s, u"t"_s, u"yes"_s, u"y"_s, u"on"_s};
    return truthy.contains(text);
}

} // namespace Cloud
