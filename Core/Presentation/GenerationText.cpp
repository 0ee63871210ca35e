/*
 * Turns a generation's status and creation time into the texts screens show: fixed English status
 * labels, and a date whose pattern is derived from the current locale's long date format.
 */
#include "Core/Presentation/GenerationText.h"

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

GenerationText::GenerationText(QObject *parent)
    : QObject(parent)
{
}

QString GenerationText::statusLabel(Generation::Status status)
{
    switch (status) {
    case Generation::Status::New: return u"New"_s;
    case Generation::Status::Pending: return u"In progress"_s;
    case Generation::Status::Success: return u"Completed"_s;
    case Generation::Status::Failed: return u"Failed"_s;
    }
    return {};
}

QString GenerationText::statusLabel(const QString &statusText)
{
    const std::optional<Generation::Status> status = generationStatusFromString(statusText);
    // Unrecognised text gives an empty label.
    return status ? statusLabel(*status) : QString();
}

QString GenerationText::abbreviatedDate(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    const QLocale locale;
    // The locale's long date without its weekday, the month name shortened: the order, the
    // separators and the month names stay the locale's own.
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Removes "dddd" and the separator after it, up to the next d, M or y: "dddd, MMMM d, yyyy"
    // becomes "MMMM d, yyyy", then "MMM d, yyyy".
    static const QRegularExpression weekday(u"d{4}[^dMy]*"_s);
    format.remove(weekday);
    format.replace(u"MMMM"_s, u"MMM"_s);
    // Trimming drops the space a trailing weekday left; the local date is formatted.
    return locale.toString(moment.toLocalTime().date(), format.trimmed());
}
