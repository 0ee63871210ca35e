/*
 * Gates the rating prompt: requestReview() shows it only when fewer than three show times from the
 * last 365 days are stored and the new time can be recorded, and answer() closes it.
 */
#include "Platform/Store/StoreReview.h"

using namespace Qt::StringLiterals;

namespace {
const QString shownKey = u"review/shown"_s;
const QString ratingKey = u"review/rating"_s;
constexpr int promptsPerYear = 3;
} // namespace

StoreReview::StoreReview(QString settingsFile, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settingsFile))
{
}

void StoreReview::requestReview()
{
    const QDateTime now = m_now();
    QStringList recent;
    // Unparsable entries and those 365 or more days old are dropped here, so the list written back
    // holds only the window; one shown 364 days ago still counts.
    for (const QString &text : m_settings.value(shownKey).toStringList()) {
        const QDateTime shown = QDateTime::fromString(text, Qt::ISODate);
        if (shown.isValid() && shown.daysTo(now) < 365)
            recent << text;
    }
    bool show = !m_promptVisible && recent.size() < promptsPerYear;
    if (show) {
        recent << now.toString(Qt::ISODate);
        // A prompt that cannot be recorded is not shown: the yearly limit holds only with the record.
        show = m_settings.setValue(shownKey, recent);
    }
    if (show) {
        m_promptVisible = true;
        Q_EMIT promptVisibleChanged();
    }
    Q_EMIT reviewRequested(show);
}

void StoreReview::answer(int stars)
{
    if (!m_promptVisible)
        return;
    // An answer of 0 or any value outside 1 to 5 closes the prompt but keeps the previous rating.
    if (stars >= 1 && stars <= 5)
        m_settings.setValue(ratingKey, stars);
    m_promptVisible = false;
    Q_EMIT promptVisibleChanged();
}

int StoreReview::lastRating() const
{
    return m_settings.value(ratingKey, 0).toInt();
}
